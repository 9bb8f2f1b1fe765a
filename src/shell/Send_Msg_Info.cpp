#include "shell/Send_Msg_Info.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Text_Functions.h"
#include "platform/ui/Intake_Wait.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

Send_Msg_Info::Send_Msg_Info(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Send_Msg_Info"));
    setWindowTitle(QStringLiteral("Send Messages"));
    setCancelCode(Abandon_Code);
    auto *text = new QLabel(QStringLiteral("The message in the composer box has not been put on the phone numbers-messages list.\n\n"
                                           "OK: copy it to the list, then send.  Continue: send the list as it is.  Cancel: do not send."),
                            this);
    text->setWordWrap(true);
    _fill_msg_all = new QRadioButton(QStringLiteral("Copy to all numbers in the list"), this);
    _fill_msg_all->setObjectName(QStringLiteral("_fill_msg_all"));
    _fill_msg_blank = new QRadioButton(QStringLiteral("Copy to the numbers without a message"), this);
    _fill_msg_blank->setObjectName(QStringLiteral("_fill_msg_blank"));
    _fill_msg_all->setChecked(true);
    connect(_fill_msg_all, &QRadioButton::clicked, this, &Send_Msg_Info::Fill_To_ALL_Pressed);
    connect(_fill_msg_blank, &QRadioButton::clicked, this, &Send_Msg_Info::Fill_To_Blank_Pressed);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cont = new QPushButton(QStringLiteral("Continue"), this);
    cont->setObjectName(QStringLiteral("Continue"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &Send_Msg_Info::OKPressed);
    connect(cont, &QPushButton::clicked, this, &Send_Msg_Info::ContinuePressed);
    connect(cancel, &QPushButton::clicked, this, &Send_Msg_Info::CancelPressed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(cont);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(_fill_msg_all);
    layout->addWidget(_fill_msg_blank);
    layout->addLayout(buttons);
}

int Send_Msg_Info::Ask()
{
    const int code = platform::runModal(*this);
    hide();
    return code;
}

void Send_Msg_Info::Reset_Radios()
{
    // The two radios are exclusive: one on turns the other off.
    _fill_msg_all->setChecked(true);
}

void Send_Msg_Info::Fill_To_ALL_Pressed() { _fill_msg_all->setChecked(true); }
void Send_Msg_Info::Fill_To_Blank_Pressed() { _fill_msg_blank->setChecked(true); }

void Send_Msg_Info::OKPressed()
{
    // Records that the wait display was begun, so the call after the try block ends it on the
    // normal and the exception path alike, but not when beginning it threw.
    bool waiting = false;
    try {
        Show_Create_Modeless();
        waiting = true;
        QString message;
        {
            // The message is copied under the lock, which ends with this block, so the row loop
            // and the table reload run without holding g_state_mutex.
            std::lock_guard<std::mutex> lock(g_state_mutex);
            message = Message_IS;
        }
        if (List_Dialog_Target *target = Current_List_Target()) {
            const bool blankOnly = _fill_msg_blank->isChecked();
            const int n = target->Row_Count();
            // With the messages "", "Hi", "" and the blank choice, rows 0 and 2 get the new text
            // and row 1 keeps "Hi"; with the other choice all three get it. Each number is handed
            // back as it was.
            for (int i = 0; i < n; ++i) {
                if (!blankOnly || target->Row_Message(i).isEmpty())
                    target->Replace_Row(i, target->Row_Number(i), message);
            }
            // One reload after the loop shows all the replaced rows.
            target->Reload_Table();
        }
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
    if (waiting)
        Hide_Destroy_Modeless();
    // Must come after the loop, which depends on the radio the user picked.
    Reset_Radios();
    done(1);
}

void Send_Msg_Info::ContinuePressed()
{
    Reset_Radios();
    done(0);
}

void Send_Msg_Info::CancelPressed()
{
    Reset_Radios();
    hide();
    done(Abandon_Code);
}

void Send_Msg_Info::Show_Create_Modeless() { Intake_Begin_Wait(this); }
void Send_Msg_Info::Hide_Destroy_Modeless() { Intake_End_Wait(this); }
