#pragma once
// The send-time box: the composer changed since it was last put on the list.
// OK (1) puts Message_IS on all rows or on the blank rows of the current
// mode's list; Continue (0) sends the rows as they are; Cancel, Esc and the
// close button abandon the send (Abandon_Code).
#include "platform/ui/ModalRun.h"

class QRadioButton;

class Send_Msg_Info : public platform::ModalDialog {
    Q_OBJECT
public:
    static constexpr int Abandon_Code = -1000;

    explicit Send_Msg_Info(QWidget *parent = nullptr);

    // Runs the box modally, hides it and returns its end code.
    int Ask();

    void cancelPath() override { CancelPressed(); }

    QRadioButton *_fill_msg_all = nullptr;
    QRadioButton *_fill_msg_blank = nullptr;

public slots:
    void Fill_To_ALL_Pressed();
    void Fill_To_Blank_Pressed();
    void OKPressed();
    void ContinuePressed();
    void CancelPressed();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

private:
    void Reset_Radios();
};
