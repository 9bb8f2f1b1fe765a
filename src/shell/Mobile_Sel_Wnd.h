#pragma once
// The device-type chooser: USB modem (mode 1) or Android phone (mode 2). It
// brings that mode's main window to the front and runs that mode's connection
// steps and device search; it comes back when the user has to choose again.
#include "platform/ui/ModalRun.h"

class QPushButton;

class Mobile_Sel_Wnd : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Mobile_Sel_Wnd(QWidget *parent = nullptr);
    static Mobile_Sel_Wnd *defaultInstance();

    // Shows the chooser over the main windows (at start-up).
    void Show_Chooser();

    void cancelPath() override { CancelPressed(); }

    QPushButton *email_link = nullptr;
    QPushButton *website_link = nullptr;
    QPushButton *connect_link = nullptr;

public slots:
    void GSM_Ph_Pressed();
    void Andropid_Ph_Pressed();
    void CancelPressed();
    void Contact_Us_Pressed();

private:
    void End_Sheet();
    void Bring_To_Front();
};
