#include "shell/Help_Support.h"

#include "core/Ombrix_Links.h"
#include "platform/ui/Link_Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Help_Support::Help_Support(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Help_Support"));
    setWindowTitle(QStringLiteral("Contact Us"));
    setCancelCode(1); // closing the box is its OK
    email_link = new QPushButton(QString::fromLatin1(Ombrix_Links::Support_Address), this);
    email_link->setObjectName(QStringLiteral("email_link"));
    website_link = new QPushButton(QString::fromLatin1(Ombrix_Links::Maker_Site), this);
    website_link->setObjectName(QStringLiteral("website_link"));
    Style_As_Link(email_link, 11);
    Style_As_Link(website_link, 11);
    // With this as the context object, the connection ends when the dialog is destroyed.
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(website_link, &QPushButton::clicked, this, [] { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    // Without a default button, Enter could press a link button, as those are push buttons too and
    // come first.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Help_Support::OKPressed);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("For help with QOVA Ombrix write to us or visit our web site:"), this));
    layout->addWidget(email_link);
    layout->addWidget(website_link);
    // Created without a parent; addLayout hands it to the outer layout, which then owns it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

Share_It_Dlg::Share_It_Dlg(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Share_It_Dlg"));
    setWindowTitle(QStringLiteral("Share"));
    // The same code OK_Pressed passes to done, so callers need not tell the two ways out apart.
    setCancelCode(1);
    auto *share = new QPushButton(QStringLiteral("Share your comments"), this);
    share->setObjectName(QStringLiteral("Share"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    connect(share, &QPushButton::clicked, this, &Share_It_Dlg::Go_Share_It_Pressed);
    connect(ok, &QPushButton::clicked, this, &Share_It_Dlg::OK_Pressed);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(share);
    layout->addWidget(ok);
}

void Share_It_Dlg::Go_Share_It_Pressed() { Open_Link(QString::fromLatin1(Ombrix_Links::Comments_Page)); }
