#include "android/Connection_Info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Connection_Info::Connection_Info(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Connection_Info"));
    setWindowTitle(QStringLiteral("Connect Android Phone"));
    setCancelCode(0);
    auto *steps = new QLabel(QStringLiteral("1. On the phone, enable Developer options and USB debugging.\n"
                                            "2. Connect the phone to this computer with a USB cable.\n"
                                            "3. When the phone asks, allow USB debugging for this computer.\n\n"
                                            "Press Continue when the phone is connected."),
                             this);
    rsa_picture = new QLabel(QStringLiteral("Allow USB debugging? Tick \"Always allow from this computer\" and press OK on the phone."), this);
    rsa_picture->setObjectName(QStringLiteral("rsa_picture"));
    rsa_picture->setWordWrap(true);
    auto *back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("Back"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto *cont = new QPushButton(QStringLiteral("Continue"), this);
    cont->setObjectName(QStringLiteral("Continue"));
    cont->setDefault(true);
    connect(back, &QPushButton::clicked, this, &Connection_Info::BackPressed);
    connect(cancel, &QPushButton::clicked, this, &Connection_Info::CancelPressed);
    connect(cont, &QPushButton::clicked, this, &Connection_Info::ContinuePressed);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(cont);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(steps);
    layout->addWidget(rsa_picture);
    layout->addLayout(buttons);
}

Connection_Info *Connection_Info::defaultInstance()
{
    static Connection_Info *instance = new Connection_Info;
    return instance;
}

int Connection_Info::Open_Android_Conn_Step_Dialog()
{
    rsa_picture->hide();
    const int code = platform::runModal(*this);
    hide();
    return code;
}
