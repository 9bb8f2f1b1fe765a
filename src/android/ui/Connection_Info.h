#pragma once
// The Android connection-steps dialog, shown before the phone search: how to
// enable USB debugging and attach the phone, with links to the help pages.
// Continue ends with 1, Cancel (and Esc, and the close button) with 0, Back
// with 2 (the caller returns to the device-type chooser).
#include "platform/ui/ModalRun.h"

class QLabel;
class QPushButton;

class Connection_Info : public platform::ModalDialog {
    Q_OBJECT
public:
    static constexpr int Back_Code = 2;

    explicit Connection_Info(QWidget *parent = nullptr);
    ~Connection_Info() override;
    // The instance recorded by the constructor; one is made on first use.
    static Connection_Info *defaultInstance();

    // Shows the steps (the authorisation picture hidden), runs the dialog,
    // orders it out and returns its end code; 1 when the opening fails.
    int Open_Android_Conn_Step_Dialog();
    void Hide_RSA_Image();

    void cancelPath() override { CancelPressed(); }

    QLabel *con_step_msg = nullptr;
    QLabel *con_step_1 = nullptr;
    QLabel *con_step_2 = nullptr;
    QLabel *rsa_msg = nullptr;
    QLabel *rsa_image = nullptr;
    QPushButton *_follow_steps_1 = nullptr;
    QPushButton *_follow_steps_2 = nullptr;
    QPushButton *_follow_steps_3 = nullptr;
    QPushButton *email_link = nullptr;
    QPushButton *website_link = nullptr;
    QPushButton *how_connect_link = nullptr;

public slots:
    void Continue_Btn() { done(1); }
    void CancelPressed();
    void Back_Btn_Pressed();
    void Open_USB_Debugging_Steps_Pressed_1(); // the drivers help page
    void Open_USB_Debugging_Steps_Pressed_2(); // the USB-debugging help page
};

// The window global that the dialog records itself in.
extern Connection_Info *and_con_steo_def_inst;
