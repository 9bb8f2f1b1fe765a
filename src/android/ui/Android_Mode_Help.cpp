#include "android/ui/Android_Mode_Help.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Android_Mode_Help::Android_Mode_Help(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Android_Mode_Help_Wnd"));
    setWindowTitle(QStringLiteral("Android Sending Modes"));
    setCancelCode(1);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(QStringLiteral(
        "Single-shot Execution Mode\n"
        "The whole list goes to the phone in one file; the companion app on the phone then sends every message. "
        "This is the quickest mode. It needs a phone whose storage the app may write to.\n\n"
        "One-by-One Contact Process - Standard Mode\n"
        "Each message goes to the phone in a file of its own and the companion app is started once per number. "
        "Delayed delivery can pause the sending after every few messages.\n\n"
        "One-by-One Contact Process - Classic Mode\n"
        "Each message is handed to the companion app with its start, without a file. Some phones do not pass on "
        "non-English (Unicode) or special characters this way.\n\n"
        "Use Test Sending Mode to find out which modes work with your phone."));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Android_Mode_Help::OKPressed);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setMinimumWidth(480);
}
