#pragma once
// The Android connection-steps dialog: how to attach the phone. Continue ends
// with 1, Cancel (and Esc, and the close button) with 0, Back with 2 (the
// caller returns to the device-type chooser).
#include "platform/ModalRun.h"

class QLabel;

class Connection_Info : public platform::ModalDialog {
    Q_OBJECT
public:
    static constexpr int Back_Code = 2;

    explicit Connection_Info(QWidget *parent = nullptr);
    static Connection_Info *defaultInstance();

    // Hides the authorisation picture, runs the dialog, orders it out and
    // returns its end code.
    int Open_Android_Conn_Step_Dialog();

    QLabel *rsa_picture = nullptr; // the phone's authorisation prompt, shown on request

public slots:
    void ContinuePressed() { done(1); }
    void CancelPressed() { done(0); }
    void BackPressed() { done(Back_Code); }
};
