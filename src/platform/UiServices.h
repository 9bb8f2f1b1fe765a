#pragma once
// The desktop services the windows ask for: the information box, the Yes/No
// question, open and save panels, opening a file or address with the desktop,
// and the clipboard. One interface: the Qt implementation (QtUiServices) is
// installed at start-up, tests install a scripted one. Widget-free, so the
// engine and the workers can reach the message boxes too.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class UiServices {
public:
    virtual ~UiServices() = default;

    // Main thread only (Show_MessageBox / Show_YES_NO_MessageBox marshal).
    // The texts are shown as plain text.
    virtual void information(const QString &text) = 0;
    // Yes is the default button (Return); Esc and the close button mean No.
    virtual bool question(const QString &text) = 0;
    // One existing file with one of the allowed suffixes ("txt", "CSV", ...);
    // an empty text when the user cancelled.
    virtual QString openPanel(const QString &title, const QStringList &allowedTypes) = 0;
    // The path the user confirmed, with the suffix of the chosen type added when
    // the name has none of the allowed ones (see withDefaultSuffix); empty when
    // cancelled.
    virtual QString savePanel(const QString &title, const QStringList &allowedTypes,
                              const QString &defaultName) = 0;
    // A local path or an address ("https://...", "mailto:..."). False when
    // the desktop could not take it at all.
    virtual bool openWithDesktop(const QString &pathOrUrl) = 0;
    // The same; when the desktop took it but its opener then gave up (no
    // program for that kind of file), `lateFailure` runs on the main thread.
    virtual bool openWithDesktopWatched(const QString &pathOrUrl, std::function<void()> lateFailure)
    {
        (void)lateFailure;
        return openWithDesktop(pathOrUrl);
    }
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() = 0;

    // The services in use: what was installed last, else a stand-in that logs
    // every text and answers No / cancels (no window system needed).
    static UiServices &current();
    // Installs services (nullptr restores the stand-in); returns the previous
    // ones. Not owned.
    static UiServices *install(UiServices *services);
};

// The save panel's rule: `path` as confirmed, unless its suffix is none of the
// allowed types (compared without letter case), in which case "." and
// `chosenType` (the first allowed type when empty) are appended.
QString withDefaultSuffix(const QString &path, const QStringList &allowedTypes,
                          const QString &chosenType = QString());

} // namespace platform
