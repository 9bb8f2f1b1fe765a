#include "shell/Fill_Msg_In_List.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Intake_Wait.h"
#include "shell/List_Dialog_Parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <exception>

Fill_Msg_In_List::Fill_Msg_In_List(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Fill_Msg_In_List"));
    setWindowTitle(QStringLiteral("Fill Message"));
    setCancelCode(0);
    auto *text = new QLabel(QStringLiteral("Copy the message of the composer box to:"), this);
    _fill_msg_all = new QRadioButton(QStringLiteral("All numbers in the list"), this);
    _fill_msg_all->setObjectName(QStringLiteral("_fill_msg_all"));
    _fill_msg_selected = new QRadioButton(QStringLiteral("The selected numbers"), this);
    _fill_msg_selected->setObjectName(QStringLiteral("_fill_msg_selected"));
    _fill_msg_blank = new QRadioButton(QStringLiteral("The numbers without a message"), this);
    _fill_msg_blank->setObjectName(QStringLiteral("_fill_msg_blank"));
    _fill_msg_all->setChecked(true);
    connect(_fill_msg_all, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_ALL_Pressed);
    connect(_fill_msg_selected, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_Selected_Pressed);
    connect(_fill_msg_blank, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_Blank_Pressed);

    const Closing_Buttons closing = Make_Closing_Buttons(this, QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Cancel"));
    closing.ok->setDefault(true);
    QHBoxLayout *buttons = Make_Closing_Row({}, closing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(_fill_msg_all);
    layout->addWidget(_fill_msg_selected);
    layout->addWidget(_fill_msg_blank);
    layout->addLayout(buttons);
}

// Radio buttons with the same parent exclude each other in Qt, so checking one here unchecks the
// other two. This makes the slots work when they are called directly as well as after a click.
void Fill_Msg_In_List::Fill_To_ALL_Pressed() { _fill_msg_all->setChecked(true); }
void Fill_Msg_In_List::Fill_To_Selected_Pressed() { _fill_msg_selected->setChecked(true); }
void Fill_Msg_In_List::Fill_To_Blank_Pressed() { _fill_msg_blank->setChecked(true); }

void Fill_Msg_In_List::OKPressed()
{
    try {
        if (List_Dialog_Target *target = Current_List_Target()) {
            QString message;
            {
                std::lock_guard<std::mutex> lock(g_state_mutex);
                message = Message_IS;
            }
            QList<int> selected;
            if (_fill_msg_selected->isChecked()) {
                selected = target->Selected_Rows();
                if (selected.isEmpty()) {
                    Show_MessageBox(QStringLiteral("Please select at least one record from the phone numbers-messages list to continue."));
                    return;
                }
                if (!Show_YES_NO_MessageBox(QStringLiteral(
                        "This action will copy the message of composer box to the selected numbers in the list. "
                        "The messages of rest of the numbers remain unchanged.\n\nDo you want to continue?")))
                    return;
            } else if (_fill_msg_blank->isChecked()) {
                bool anyBlank = false;
                for (int i = 0, n = target->Row_Count(); i < n && !anyBlank; ++i)
                    anyBlank = target->Row_Message(i).isEmpty();
                if (!anyBlank) {
                    Show_MessageBox(QStringLiteral("There is no blank message in the phone numbers-messages list."));
                    return;
                }
                if (!Show_YES_NO_MessageBox(QStringLiteral(
                        "This action will copy the message of composer box to the blank list items. "
                        "The messages of rest of the numbers remain unchanged.\n\nDo you want to continue?")))
                    return;
            } else if (!Show_YES_NO_MessageBox(QStringLiteral(
                           "This action will copy the message of composer box to all numbers in the list.\n\n"
                           "Do you want to continue?"))) {
                return;
            }

            Change_Rows_Under_Wait(*this, [&] {
                if (_fill_msg_selected->isChecked()) {
                    for (int row : std::as_const(selected))
                        target->Replace_Row(row, target->Row_Number(row), message);
                } else {
                    const bool blankOnly = _fill_msg_blank->isChecked();
                    for (int i = 0, n = target->Row_Count(); i < n; ++i)
                        if (!blankOnly || target->Row_Message(i).isEmpty())
                            target->Replace_Row(i, target->Row_Number(i), message);
                }
                target->Reload_Table();
            });
        }
        _fill_msg_all->setChecked(true);
        done(1);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Fill_Msg_In_List::CancelPressed()
{
    // Esc and the close button come here too, through cancelPath().
    _fill_msg_all->setChecked(true);
    done(0);
}

void Fill_Msg_In_List::Show_Create_Modeless() { Intake_Begin_Wait(this); }
void Fill_Msg_In_List::Hide_Destroy_Modeless() { Intake_End_Wait(this); }
