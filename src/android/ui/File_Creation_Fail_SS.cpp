#include "android/ui/File_Creation_Fail_SS.h"

#include "android/ui/Android_Ui.h"

#include <QPushButton>

std::atomic<int> SS_Error_Rerult{0};

File_Creation_Fail_SS::File_Creation_Fail_SS(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("File_Creat_Fail_SS_wnd"));
    QPushButton *ok = nullptr, *cancel = nullptr;
    Build_Question(this, QStringLiteral("Phone storage not accessible"),
                   QStringLiteral("The message list could not be stored on your mobile device: its storage is full or "
                                  "not accessible.\n\nPress OK to send the messages in One-by-One Contact Process mode "
                                  "instead, or Cancel to stop sending."),
                   nullptr, ok, cancel);
    connect(ok, &QPushButton::clicked, this, &File_Creation_Fail_SS::OKPressed);
    connect(cancel, &QPushButton::clicked, this, &File_Creation_Fail_SS::CancelPressed);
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
