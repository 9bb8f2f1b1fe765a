#pragma once
// Scripted UI services for tests: installed while in scope, records every
// text and answers from a script. Boxes arrive on the main thread (the message
// box functions marshal them), so answers are given in the order shown.
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/UiServices.h"

namespace testsupport {

class ScriptedUi final : public platform::UiServices {
public:
    struct Event {
        QString kind; // "information", "question", "open", "save", "desktop", "clipboard"
        QString text;
    };

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi &) = delete;
    ScriptedUi &operator=(const ScriptedUi &) = delete;

    // Answers for questions: a question whose text contains a key of
    // answerWhen gets that answer; otherwise the next queued answer; otherwise
    // the default (No unless set).
    void queueAnswer(bool yes);
    void answerWhen(const QString &textPart, bool yes);
    void setDefaultAnswer(bool yes);
    // Answers for panels, in order; an empty text cancels. When none is queued
    // the panel is cancelled.
    void queueOpenPath(const QString &path);
    void queueSavePath(const QString &path);
    // What opening with the desktop does: it opens (the default), the desktop
    // refuses at once, or its opener gives up a moment later.
    enum class DesktopOpen { Opens, FailsAtOnce, FailsLater };
    void setDesktopOpen(DesktopOpen answer);
    // Runs while a box is shown (main thread), e.g. to check that no second box
    // opens on top of it.
    void setWhileShown(std::function<void()> fn);

    QList<Event> events() const;
    QStringList informations() const; // every information text as shown
    QStringList questions() const;
    QStringList opened() const;       // openWithDesktop arguments
    QStringList panelTypes() const;   // allowed types of every panel, joined by ","
    int maxBoxDepth() const;
    void clear();

    void information(const QString &text) override;
    bool question(const QString &text) override;
    QString openPanel(const QString &title, const QStringList &allowedTypes) override;
    QString savePanel(const QString &title, const QStringList &allowedTypes, const QString &defaultName) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    bool openWithDesktopWatched(const QString &pathOrUrl, std::function<void()> lateFailure) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override;

private:
    void record(const QString &kind, const QString &text);
    void boxShown();

    mutable std::mutex m_mutex;
    QList<Event> m_events;
    std::deque<bool> m_answers;
    QList<QPair<QString, bool>> m_answerWhen;
    bool m_default = false;
    DesktopOpen m_desktop = DesktopOpen::Opens;
    std::deque<QString> m_openPaths;
    std::deque<QString> m_savePaths;
    QStringList m_panelTypes;
    QString m_clipboard;
    std::function<void()> m_whileShown;
    int m_depth = 0;
    int m_maxDepth = 0;
    platform::UiServices *m_previous = nullptr;
};

} // namespace testsupport
