#pragma once
// The UI services over Qt Widgets: QMessageBox, QFileDialog, the desktop's
// opener (xdg-open, else QDesktopServices) and the clipboard.
#include "platform/UiServices.h"

namespace platform {

class QtUiServices final : public UiServices {
public:
    void information(const QString &text) override;
    bool question(const QString &text) override;
    QString openPanel(const QString &title, const QStringList &allowedTypes) override;
    QString savePanel(const QString &title, const QStringList &allowedTypes, const QString &defaultName) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    bool openWithDesktopWatched(const QString &pathOrUrl, std::function<void()> lateFailure) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override;
};

} // namespace platform
