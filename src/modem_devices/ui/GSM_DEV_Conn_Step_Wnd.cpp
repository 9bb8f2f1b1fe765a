#include "modem_devices/ui/GSM_DEV_Conn_Step_Wnd.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Ombrix_Links.h"
#include "platform/ui/Devices_Ui.h"

GSM_DEV_Conn_Step_Wnd::GSM_DEV_Conn_Step_Wnd(QWidget *parent) : platform::ModalDialog(parent)
{
    setWindowTitle(QStringLiteral("USB Modem Connection Wizard"));
    setObjectName(QStringLiteral("GSM_DEV_Conn_Step_Wnd"));
    setCancelCode(0);
    auto *root = new QVBoxLayout(this);
    root->addWidget(Plain_Label(
        QStringLiteral("To connect a USB GSM modem:\n\n"
                       "1. Insert a SIM card that can send SMS into the modem.\n"
                       "2. Plug the modem into a USB port of this computer and wait until its light shows it has "
                       "found the network.\n"
                       "3. Close other programs that may hold the modem's serial ports (for example ModemManager), "
                       "and make sure your user may use serial ports (the dialout group).\n"
                       "4. Press Continue to search for connected modems."),
        this));
    how_connect_link = new QPushButton(QStringLiteral("How to connect a USB Modem"), this);
    how_connect_link->setObjectName(QStringLiteral("how_connect_link"));
    Style_As_Link(how_connect_link, 16, true);
    root->addWidget(how_connect_link);
    auto *links = new QHBoxLayout;
    email_link = new QPushButton(QStringLiteral("Email support"), this);
    email_link->setObjectName(QStringLiteral("email_link"));
    website_link = new QPushButton(QStringLiteral("Web site"), this);
    website_link->setObjectName(QStringLiteral("website_link"));
    Style_As_Link(email_link, 11, false);
    Style_As_Link(website_link, 11, false);
    links->addWidget(email_link);
    links->addWidget(website_link);
    links->addStretch(1);
    root->addLayout(links);
    auto *buttons = new QHBoxLayout;
    _back_button = new QPushButton(QStringLiteral("Back"), this);
    _cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    _continue_button = new QPushButton(QStringLiteral("Continue"), this);
    _continue_button->setDefault(true);
    buttons->addWidget(_back_button);
    buttons->addStretch(1);
    buttons->addWidget(_cancel_button);
    buttons->addWidget(_continue_button);
    root->addLayout(buttons);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(website_link, &QPushButton::clicked, this,
            [] { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); });
    connect(how_connect_link, &QPushButton::clicked, this,
            [] { Open_Link(QString::fromLatin1(Ombrix_Links::How_To_Connect_Page)); });
    connect(_continue_button, &QPushButton::clicked, this, [this] { Continue_Btn(); });
    connect(_cancel_button, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(_back_button, &QPushButton::clicked, this, [this] { Back_Btn_Pressed(); });
}

void GSM_DEV_Conn_Step_Wnd::showEvent(QShowEvent *event)
{
    // The button pressed last time would keep the focus, and Return presses
    // the focused button: every opening starts at Continue (a window
    // brought back from the task bar keeps its focus).
    if (!event->spontaneous()) {
        _continue_button->setDefault(true);
        _continue_button->setFocus(Qt::OtherFocusReason);
    }
    platform::ModalDialog::showEvent(event);
}

void GSM_DEV_Conn_Step_Wnd::Continue_Btn()
{
    done(1);
}

void GSM_DEV_Conn_Step_Wnd::CancelPressed()
{
    done(0);
}

void GSM_DEV_Conn_Step_Wnd::Back_Btn_Pressed()
{
    // Hiding must end the modal run too; 2 takes the caller back to the chooser.
    done(2);
}
