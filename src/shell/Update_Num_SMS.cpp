#include "shell/Update_Num_SMS.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "shell/List_Dialog_Parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

// The shared box. The first one constructed registers itself here and its destructor clears the
// pointer, so defaultInstance() can build a new one afterwards.
Update_Num_SMS *Up_one_Num_SMS = nullptr;

namespace {
constexpr int kNumberCap = 20;
} // namespace

Update_Num_SMS::Update_Num_SMS(QWidget *parent) : platform::ModalDialog(parent), m_default(Up_one_Num_SMS, this)
{
    setObjectName(QStringLiteral("Update_Num_SMS"));
    setWindowTitle(QStringLiteral("Edit Number and Message"));
    setCancelCode(0);
    m_num_str = new QLineEdit(this);
    m_num_str->setObjectName(QStringLiteral("m_num_str"));
    m_msg_str = Make_Message_Editor(this);
    m_s_str = new QLineEdit(this);
    m_s_str->setObjectName(QStringLiteral("m_s_str"));
    m_s_str->hide();
    m_s_indx_str = new QLineEdit(this);
    m_s_indx_str->setObjectName(QStringLiteral("m_s_indx_str"));
    m_s_indx_str->hide();
    m_st_msg_cnt = Make_Message_Count(this);
    connect(m_num_str, &QLineEdit::textChanged, this, &Update_Num_SMS::controlTextDidChange);
    connect(m_msg_str, &QPlainTextEdit::textChanged, this, &Update_Num_SMS::textDidChange);

    const Closing_Buttons closing = Make_Closing_Buttons(this, QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Cancel"));
    QHBoxLayout *buttons = Make_Closing_Row({m_st_msg_cnt}, closing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Phone number:"), this));
    layout->addWidget(m_num_str);
    layout->addWidget(new QLabel(QStringLiteral("Message:"), this));
    layout->addWidget(m_msg_str);
    layout->addWidget(m_s_str);
    layout->addWidget(m_s_indx_str);
    layout->addLayout(buttons);
}

Update_Num_SMS *Update_Num_SMS::defaultInstance() { return Made_Default_Instance(Up_one_Num_SMS); }

void Update_Num_SMS::Open_Update_One_Num_SMS_Dialog()
{
    m_msg_str->setFocus();
    platform::runModal(*this);
    hide();
}

void Update_Num_SMS::controlTextDidChange()
{
    const QString text = m_num_str->text();
    if (text.size() > kNumberCap) {
        // Without the blocker, setText() would emit textChanged and run this handler again from
        // within itself.
        const QSignalBlocker block(m_num_str);
        m_num_str->setText(Cap_Str_To_Length(text, kNumberCap));
    }
}

void Update_Num_SMS::textDidChange() { Cap_And_Count_Message(m_msg_str, m_st_msg_cnt); }

// Does not end the box: the caller must return right after it, so the user can correct the number.
void Update_Num_SMS::Refuse(const QString &text)
{
    Show_MessageBox(text);
    m_num_str->setFocus();
}

void Update_Num_SMS::End_With(int code)
{
    {
        const QSignalBlocker block(m_num_str);
        m_num_str->setText(QString()); // setText also empties the undo history
    }
    Clear_Message(m_msg_str, m_st_msg_cnt);
    m_s_str->clear();
    m_s_indx_str->clear();
    m_num_str->setModified(false);
    done(code);
}

void Update_Num_SMS::OKPressed()
{
    try {
        const QString typed = m_num_str->text();
        const QString message = Capped_Message(m_msg_str);
        List_Dialog_Target *target = Current_List_Target();
        bool okIndex = false;
        const int row = m_s_indx_str->text().toInt(&okIndex);
        if (target && okIndex && row >= 0 && row < target->Row_Count()) {
            if (typed == m_s_str->text()) {
                // Only the message changed: the number stays as it was admitted.
                target->Replace_Row(row, typed, message);
                target->Reload_Table();
            } else {
                const QString cleaned = Replace_Char_For_Valid_Number(typed);
                if (cleaned.isEmpty()) {
                    Refuse(QStringLiteral("Please enter a valid phone number."));
                    return;
                }
                const QString tested = cleaned.startsWith(u'+') ? QStringLiteral("00") + cleaned.mid(1) : cleaned;
                if (tested.contains(u'+') || target->Number_Invalid(cleaned)) {
                    Refuse(QStringLiteral("Please enter a valid phone number."));
                    return;
                }
                // The edited row itself is no duplicate of its own new number.
                const int own = target->Row_Number(row) == cleaned ? 1 : 0;
                if (target->Skip_Duplicates_On() && target->Number_Count(cleaned) - own > 0) {
                    Refuse(QStringLiteral("Entered number already exists."));
                    return;
                }
                if (target->Exclusion_On() && target->Is_Excluded(cleaned)) {
                    Refuse(QStringLiteral("Entered number is in exclusion list."));
                    return;
                }
                target->Replace_Row(row, cleaned, message);
                target->Reload_Table();
            }
        }
        End_With(1);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Update_Num_SMS::CancelPressed() { End_With(0); }
