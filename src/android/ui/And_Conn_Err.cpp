#include "android/ui/And_Conn_Err.h"

#include "android/ui/Android_Pictures.h"
#include "android/ui/Android_Ui.h"
#include "core/Ombrix_Links.h"
#include "core/Text_Functions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

And_Conn_Err *and_con_err_def_inst = nullptr;


And_Conn_Err::And_Conn_Err(QWidget *parent) : platform::ModalDialog(parent)
{
    and_con_err_def_inst = this;
    setObjectName(QStringLiteral("And_Conn_Err"));
    setCancelCode(1);
    no_dev_image = Android_Picture(QStringLiteral("no_android"), 112);
    autorize_image = Android_Picture(QStringLiteral("rsa"), 112);

    con_title_heading = new QLabel(this);
    con_title_heading->setObjectName(QStringLiteral("con_title_heading"));
    con_title_heading->setTextFormat(Qt::PlainText);
    QFont heading = con_title_heading->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    con_title_heading->setFont(heading);
    con_step_msg = new QLabel(this);
    con_step_msg->setObjectName(QStringLiteral("con_step_msg"));
    con_step_msg->setTextFormat(Qt::PlainText);
    con_step_msg->setWordWrap(true);
    con_autorize_pic = new QLabel(this);
    con_autorize_pic->setObjectName(QStringLiteral("con_autorize_pic"));
    con_autorize_pic->setFixedSize(112, 112);

    con_step_usb_debug = Named_Link(QStringLiteral("How to enable USB debugging"), "con_step_usb_debug", 11, this);
    con_step_adb_drivers = Named_Link(QStringLiteral("How to install the ADB drivers"), "con_step_adb_drivers", 11, this);
    email_link = Named_Link(QString::fromLatin1(Ombrix_Links::Support_Address), "email_link", 11, this);
    website_link = Named_Link(QString::fromLatin1(Ombrix_Links::Maker_Site), "website_link", 11, this);
    need_help_link = Named_Link(QStringLiteral("Need help?"), "need_help_link", 11, this);
    connect(con_step_usb_debug, &QPushButton::clicked, this, &And_Conn_Err::Open_USB_Debugging_Steps_Pressed);
    connect(con_step_adb_drivers, &QPushButton::clicked, this, &And_Conn_Err::Open_ADB_Drivers_Steps_Pressed);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(website_link, &QPushButton::clicked, this, [] { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); });
    connect(need_help_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });

    QPushButton *ok = Named_Button(QStringLiteral("OK"), "OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &And_Conn_Err::OKPressed);

    auto *text = new QVBoxLayout;
    text->addWidget(con_title_heading);
    text->addWidget(con_step_msg, 1);
    text->addWidget(con_step_usb_debug, 0, Qt::AlignLeft);
    text->addWidget(con_step_adb_drivers, 0, Qt::AlignLeft);
    auto *top = new QHBoxLayout;
    top->addWidget(con_autorize_pic, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(email_link);
    bottom->addWidget(website_link);
    bottom->addWidget(need_help_link);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(560, 260);
}

And_Conn_Err::~And_Conn_Err()
{
    if (and_con_err_def_inst == this)
        and_con_err_def_inst = nullptr;
}

And_Conn_Err *And_Conn_Err::defaultInstance()
{
    if (!and_con_err_def_inst)
        new And_Conn_Err;
    return and_con_err_def_inst;
}

void And_Conn_Err::Open_And_Conn_Error_Dialog()
{
    try {
        const bool noPhone = perm_or_connection == QLatin1String("C");
        con_step_usb_debug->setVisible(noPhone);
        con_step_adb_drivers->setVisible(noPhone);
        if (noPhone)
            Show_Android_Picture(con_autorize_pic, QStringLiteral("no_android"), no_dev_image);
        else
            Show_Android_Picture(con_autorize_pic, QStringLiteral("rsa"), autorize_image);
        setWindowTitle(box_title);
        con_title_heading->setText(box_title);
        con_step_msg->setText(err_message_info);
        platform::runModal(*this);
        hide();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Open_And_Conn_Error_Dialog: %1").arg(QString::fromUtf8(e.what())));
    }
}

void And_Conn_Err::Open_USB_Debugging_Steps_Pressed()
{
    Open_Link(QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page));
}

void And_Conn_Err::Open_ADB_Drivers_Steps_Pressed()
{
    Open_Link(QString::fromLatin1(Ombrix_Links::Adb_Drivers_Help_Page));
}
