#pragma once
// The connection error box of the phone search: a title and a text given by
// the search, a picture of the situation and, for a phone that was not found
// (kind "C"), links to the help pages on USB debugging and the ADB drivers.
// Any other kind (the search passes "P") is a phone that waits for the user
// to allow USB debugging. OK, Esc and the close button end it with 1.
#include <QPixmap>
#include <QString>

#include "platform/ui/ModalRun.h"

class QLabel;
class QPushButton;

class And_Conn_Err : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit And_Conn_Err(QWidget *parent = nullptr);
    ~And_Conn_Err() override;
    // The instance recorded by the constructor; one is made on first use.
    static And_Conn_Err *defaultInstance();

    // Main thread: shows the box as the three texts below say, modally,
    // until OK.
    void Open_And_Conn_Error_Dialog();

    QString perm_or_connection; // "C" no phone; otherwise authorisation
    QString box_title;
    QString err_message_info;

    QLabel *con_title_heading = nullptr;
    QLabel *con_step_msg = nullptr;
    QLabel *con_autorize_pic = nullptr;
    QPixmap no_dev_image, autorize_image;
    QPushButton *con_step_usb_debug = nullptr;
    QPushButton *con_step_adb_drivers = nullptr;
    QPushButton *email_link = nullptr;
    QPushButton *website_link = nullptr;
    QPushButton *need_help_link = nullptr;

    void cancelPath() override { OKPressed(); }

public slots:
    void OKPressed() { done(1); }
    void Open_USB_Debugging_Steps_Pressed();
    void Open_ADB_Drivers_Steps_Pressed();
};

// The window global that the box records itself in.
extern And_Conn_Err *and_con_err_def_inst;
