#pragma once
// The fill-message dialog: puts Message_IS on all rows, the selected rows or
// the blank rows of the current mode's list. OK ends with 1 after a fill;
// Cancel, Esc and the close button end with 0. Every refusal and every No
// leaves the dialog open.
#include "platform/ui/ModalRun.h"

class QRadioButton;

class Fill_Msg_In_List : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Fill_Msg_In_List(QWidget *parent = nullptr);

    void cancelPath() override { CancelPressed(); }

    QRadioButton *_fill_msg_all = nullptr;
    QRadioButton *_fill_msg_selected = nullptr;
    QRadioButton *_fill_msg_blank = nullptr;

public slots:
    void Fill_To_ALL_Pressed();
    void Fill_To_Selected_Pressed();
    void Fill_To_Blank_Pressed();
    void OKPressed();
    void CancelPressed();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();
};
