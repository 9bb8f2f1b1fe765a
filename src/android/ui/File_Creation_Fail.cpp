#include "android/ui/File_Creation_Fail.h"

#include "android/ui/Android_Ui.h"

#include <QCheckBox>
#include <QPushButton>

std::atomic<int> O_B_O_Error_Rerult{0};
std::atomic<int> skip_msg_in_one_by_one{0};

File_Creation_Fail::File_Creation_Fail(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("File_Creat_Fail_wnd"));
    _skip_msg_all = new QCheckBox(
        QStringLiteral("Do not ask again in this run: skip later messages that cannot be stored"), this);
    _skip_msg_all->setObjectName(QStringLiteral("_skip_msg_all"));
    _skip_msg_all->setChecked(true);
    QPushButton *ok = nullptr, *cancel = nullptr;
    Build_Question(this, QStringLiteral("Phone storage not accessible"),
                   QStringLiteral("The message could not be stored on your mobile device: its storage is full or not "
                                  "accessible.\n\nPress OK to send this message with the Classic Mode start instead, or "
                                  "Cancel to stop sending."),
                   _skip_msg_all, ok, cancel);
    connect(ok, &QPushButton::clicked, this, &File_Creation_Fail::OKPressed);
    connect(cancel, &QPushButton::clicked, this, &File_Creation_Fail::CancelPressed);
    connect(_skip_msg_all, &QCheckBox::clicked, this, &File_Creation_Fail::Skip_To_ALL_Chk_Pressed);
}

void File_Creation_Fail::OKPressed()
{
    skip_msg_in_one_by_one = _skip_msg_all->isChecked() ? 1 : 0;
    _skip_msg_all->setChecked(true);
    O_B_O_Error_Rerult = 1;
    done(1);
}

void File_Creation_Fail::CancelPressed()
{
    O_B_O_Error_Rerult = 0;
    skip_msg_in_one_by_one = 0;
    _skip_msg_all->setChecked(true);
    done(0);
}
