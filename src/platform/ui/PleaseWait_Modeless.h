#pragma once
// The please-wait window, shown as a window-modal sheet over the window that
// works through a list. The work itself runs on a worker thread, so the
// sheet paints while it runs.
#include <QPointer>

#include "platform/ui/ModalRun.h"

class PleaseWait_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit PleaseWait_Modeless(QWidget *parent);

    // Shows the sheet over its parent window; returns at once. The control
    // that had the keyboard focus is noted first.
    void Begin_Sheet();
    // Hides the sheet; the window under it is active again and the noted
    // control has the keyboard focus back.
    void End_Sheet();

protected:
    void cancelPath() override {} // Esc and the close button do nothing

private:
    void Give_Focus_Back();

    QPointer<QWidget> m_focus;
};
