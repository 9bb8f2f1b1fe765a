#pragma once
// The connection steps shown before a modem search: Continue (1) goes on to
// the device search, Cancel (0) gives up, Back (2) returns to the device-type
// chooser without a search.
#include "platform/ui/ModalRun.h"

class QPushButton;
class QShowEvent;

class GSM_DEV_Conn_Step_Wnd : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit GSM_DEV_Conn_Step_Wnd(QWidget *parent = nullptr);

    void Continue_Btn();
    void CancelPressed();
    void Back_Btn_Pressed();
    QWidget *window() { return this; }

    QPushButton *email_link = nullptr;
    QPushButton *website_link = nullptr;
    QPushButton *how_connect_link = nullptr;
    QPushButton *_continue_button = nullptr;
    QPushButton *_cancel_button = nullptr;
    QPushButton *_back_button = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
