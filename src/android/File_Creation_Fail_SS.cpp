#include "android/File_Creation_Fail_SS.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::atomic<int> SS_Error_Rerult{0};

File_Creation_Fail_SS::File_Creation_Fail_SS(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("File_Creat_Fail_SS_wnd"));
    setWindowTitle(QStringLiteral("Phone storage not accessible"));
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(QStringLiteral(
        "The message list could not be stored on your mobile device: its storage is full or not accessible.\n\n"
        "Press OK to send the messages in One-by-One Contact Process mode instead, or Cancel to stop sending."));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &File_Creation_Fail_SS::OKPressed);
    connect(cancel, &QPushButton::clicked, this, &File_Creation_Fail_SS::CancelPressed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    setMinimumWidth(440);
}

void File_Creation_Fail_SS::OKPressed()
{
    SS_Error_Rerult = 1;
    done(1);
}

void File_Creation_Fail_SS::CancelPressed()
{
    SS_Error_Rerult = 0;
    done(0);
}
