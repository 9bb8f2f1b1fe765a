#pragma once
// The please-wait window, shown as a window-modal sheet over the window that
// works through a list. The work itself runs on a worker thread, so the
// sheet paints while it runs.
#include "platform/ModalRun.h"

class PleaseWait_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit PleaseWait_Modeless(QWidget *parent);

    // Shows the sheet over its parent window; returns at once.
    void Begin_Sheet();
    void End_Sheet();

protected:
    void cancelPath() override {} // Esc and the close button do nothing
};
