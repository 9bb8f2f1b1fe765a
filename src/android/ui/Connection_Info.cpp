#include "android/ui/Connection_Info.h"

#include "android/ui/Android_Pictures.h"
#include "android/ui/Android_Ui.h"
#include "core/Ombrix_Links.h"
#include "core/Text_Functions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

Connection_Info *and_con_steo_def_inst = nullptr;


Connection_Info::Connection_Info(QWidget *parent) : platform::ModalDialog(parent)
{
    and_con_steo_def_inst = this;
    setObjectName(QStringLiteral("Connection_Info"));
    setWindowTitle(QStringLiteral("Connect Android Phone"));
    setCancelCode(0);

    con_step_msg = Wrapped_Text(QStringLiteral("Connect your Android phone in two steps:"), this);
    QFont bold = con_step_msg->font();
    bold.setBold(true);
    con_step_msg->setFont(bold);
    con_step_1 = Wrapped_Text(QStringLiteral("1. Enable USB debugging on the phone: open Settings > About phone and tap "
                                           "Build number seven times, then turn on Settings > System > Developer "
                                           "options > USB debugging."),
                            this);
    con_step_2 = Wrapped_Text(QStringLiteral("2. Connect the phone to this computer with its USB cable and unlock it. "
                                           "When the phone asks \"Allow USB debugging?\", tick \"Always allow from this "
                                           "computer\" and tap Allow."),
                            this);
    rsa_msg = Wrapped_Text(QStringLiteral("Allow USB debugging on the phone's screen when it asks."), this);
    rsa_image = new QLabel(this);
    rsa_image->setObjectName(QStringLiteral("rsa_image"));
    Show_Android_Picture(rsa_image, QStringLiteral("rsa"), Android_Picture(QStringLiteral("rsa"), 96));

    _follow_steps_1 = Named_Link(QStringLiteral("How to install the ADB drivers"), "_follow_steps_1", 0, this);
    _follow_steps_2 = Named_Link(QStringLiteral("How to enable USB debugging"), "_follow_steps_2", 0, this);
    _follow_steps_3 = Named_Link(_follow_steps_1->text(), "_follow_steps_3", 0, this);
    email_link = Named_Link(QString::fromLatin1(Ombrix_Links::Support_Address), "email_link", 11, this);
    website_link = Named_Link(QString::fromLatin1(Ombrix_Links::Maker_Site), "website_link", 11, this);
    how_connect_link = Named_Link(QStringLiteral("How to connect an Android phone"), "how_connect_link", 16, this);
    how_connect_link->setStyleSheet(how_connect_link->styleSheet() +
                                    QStringLiteral(" QPushButton { text-align: center; }"));
    _follow_steps_3->hide(); // the drivers link again, for layouts that show it twice
    connect(_follow_steps_1, &QPushButton::clicked, this, &Connection_Info::Open_USB_Debugging_Steps_Pressed_1);
    connect(_follow_steps_3, &QPushButton::clicked, this, &Connection_Info::Open_USB_Debugging_Steps_Pressed_1);
    connect(_follow_steps_2, &QPushButton::clicked, this, &Connection_Info::Open_USB_Debugging_Steps_Pressed_2);
    connect(how_connect_link, &QPushButton::clicked, this, &Connection_Info::Open_USB_Debugging_Steps_Pressed_2);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(website_link, &QPushButton::clicked, this, [] { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); });

    QPushButton *back = Named_Button(QStringLiteral("Back"), "Back", this);
    QPushButton *cancel = Named_Button(QStringLiteral("Cancel"), "Cancel", this);
    QPushButton *cont = Named_Button(QStringLiteral("Continue"), "Continue", this);
    cont->setDefault(true);
    connect(back, &QPushButton::clicked, this, &Connection_Info::Back_Btn_Pressed);
    connect(cancel, &QPushButton::clicked, this, &Connection_Info::CancelPressed);
    connect(cont, &QPushButton::clicked, this, &Connection_Info::Continue_Btn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(how_connect_link);
    layout->addWidget(con_step_msg);
    layout->addWidget(con_step_1);
    layout->addWidget(_follow_steps_2, 0, Qt::AlignLeft);
    layout->addWidget(con_step_2);
    layout->addWidget(_follow_steps_1, 0, Qt::AlignLeft);
    layout->addWidget(_follow_steps_3, 0, Qt::AlignLeft);
    auto *rsa = new QHBoxLayout;
    rsa->addWidget(rsa_image);
    rsa->addWidget(rsa_msg, 1);
    layout->addLayout(rsa);
    auto *links = new QHBoxLayout;
    links->addWidget(email_link);
    links->addStretch();
    links->addWidget(website_link);
    layout->addLayout(links);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(cont);
    layout->addLayout(buttons);
    resize(560, 360);
}

Connection_Info::~Connection_Info()
{
    if (and_con_steo_def_inst == this)
        and_con_steo_def_inst = nullptr;
}

Connection_Info *Connection_Info::defaultInstance()
{
    if (!and_con_steo_def_inst)
        new Connection_Info;
    return and_con_steo_def_inst;
}

void Connection_Info::Hide_RSA_Image()
{
    con_step_msg->show();
    con_step_1->show();
    con_step_2->show();
    rsa_msg->hide();
    rsa_image->hide();
}

int Connection_Info::Open_Android_Conn_Step_Dialog()
{
    try {
        Hide_RSA_Image();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Open_Android_Conn_Step_Dialog: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    const int code = platform::runModal(*this);
    hide();
    return code;
}

void Connection_Info::CancelPressed()
{
    Hide_RSA_Image();
    done(0);
}

void Connection_Info::Back_Btn_Pressed()
{
    done(Back_Code); // ends the run and orders the window out
}

void Connection_Info::Open_USB_Debugging_Steps_Pressed_1()
{
    Open_Link(QString::fromLatin1(Ombrix_Links::Adb_Drivers_Help_Page));
}

void Connection_Info::Open_USB_Debugging_Steps_Pressed_2()
{
    Open_Link(QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page));
}
