#include "shell/Update_Sel_Num_SMS.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Intake_Wait.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

Update_Sel_Num_SMS *Up_Sel_Num_SMS = nullptr;

namespace {
constexpr int kMessageCap = 1600;
}

int Sel_Num_List_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(numbers.size());
}

int Sel_Num_List_Model::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant Sel_Num_List_Model::data(const QModelIndex &index, int role) const
{
    // A cell outside the list stays empty.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= numbers.size())
        return {};
    return numbers.at(index.row());
}

QVariant Sel_Num_List_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("Number");
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            f.setPointSize(12);
            return f;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Update_Sel_Num_SMS::Update_Sel_Num_SMS(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Update_Sel_Num_SMS"));
    setWindowTitle(QStringLiteral("Update Selected Messages"));
    setCancelCode(0);
    List_data_Object = new Sel_Num_List_Model(this);
    List_View = new QTableView(this);
    List_View->setObjectName(QStringLiteral("List_View"));
    List_View->setModel(List_data_Object);
    List_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List_View->horizontalHeader()->setStretchLastSection(true);
    m_msg_str = new QPlainTextEdit(this);
    m_msg_str->setObjectName(QStringLiteral("m_msg_str"));
    // A tab would go out as "?": Tab moves on.
    m_msg_str->setTabChangesFocus(true);
    setOpeningFocus(m_msg_str);
    m_st_msg_cnt = new QLabel(QStringLiteral("0 Characters"), this);
    m_st_msg_cnt->setObjectName(QStringLiteral("m_st_msg_cnt"));
    m_st_num_cnt = new QLabel(QStringLiteral("Total Selected Numbers : 0"), this);
    m_st_num_cnt->setObjectName(QStringLiteral("m_st_num_cnt"));
    m_Apply_btn = new QPushButton(QStringLiteral("Apply"), this);
    m_Apply_btn->setObjectName(QStringLiteral("m_Apply_btn"));
    m_cancel_btn = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel_btn->setObjectName(QStringLiteral("m_cancel_btn"));
    connect(m_msg_str, &QPlainTextEdit::textChanged, this, &Update_Sel_Num_SMS::textDidChange);
    connect(m_Apply_btn, &QPushButton::clicked, this, &Update_Sel_Num_SMS::OKPressed);
    connect(m_cancel_btn, &QPushButton::clicked, this, &Update_Sel_Num_SMS::CancelPressed);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_st_msg_cnt);
    buttons->addStretch();
    buttons->addWidget(m_cancel_btn);
    buttons->addWidget(m_Apply_btn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_st_num_cnt);
    layout->addWidget(List_View);
    layout->addWidget(new QLabel(QStringLiteral("Message:"), this));
    layout->addWidget(m_msg_str);
    layout->addLayout(buttons);
    if (!Up_Sel_Num_SMS)
        Up_Sel_Num_SMS = this;
}

Update_Sel_Num_SMS::~Update_Sel_Num_SMS()
{
    if (Up_Sel_Num_SMS == this)
        Up_Sel_Num_SMS = nullptr;
}

Update_Sel_Num_SMS *Update_Sel_Num_SMS::defaultInstance()
{
    if (!Up_Sel_Num_SMS)
        Up_Sel_Num_SMS = new Update_Sel_Num_SMS;
    return Up_Sel_Num_SMS;
}

void Update_Sel_Num_SMS::Open_Update_Sel_Num_SMS_Dialog()
{
    // The list is filled before the run begins, so the dialog never acts on a
    // half-filled list.
    Load_Thread();
    platform::runModal(*this);
    hide();
}

void Update_Sel_Num_SMS::Load_Thread()
{
    m_cancel_btn->setEnabled(false);
    m_Apply_btn->setEnabled(false);
    LoadItems_Sel_Numbers();
    m_cancel_btn->setEnabled(true);
    m_Apply_btn->setEnabled(true);
    List_data_Object->reload();
}

void Update_Sel_Num_SMS::LoadItems_Sel_Numbers()
{
    List_data_Object->numbers.clear();
    List_data_Object->reload();
    Update_num_Count();
    List_Dialog_Target *target = Current_List_Target();
    if (!target)
        return;
    for (int row : target->Selected_Rows())
        Create_Number_List(target->Row_Number(row));
    List_data_Object->reload();
    List_View->scrollToTop();
}

void Update_Sel_Num_SMS::Create_Number_List(const QString &number)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    List_data_Object->numbers.append(trimmed);
    Update_num_Count();
}

void Update_Sel_Num_SMS::Update_num_Count()
{
    m_st_num_cnt->setText(QStringLiteral("Total Selected Numbers : %1").arg(List_data_Object->numbers.size()));
}

void Update_Sel_Num_SMS::textDidChange()
{
    QString text = m_msg_str->toPlainText();
    if (text.size() > kMessageCap) {
        text = Cap_Str_To_Length(text, kMessageCap);
        const QSignalBlocker block(m_msg_str);
        m_msg_str->setPlainText(text);
        m_msg_str->moveCursor(QTextCursor::End);
    }
    m_st_msg_cnt->setText(QStringLiteral("%1 Characters").arg(text.size()));
}

void Update_Sel_Num_SMS::End_With(int code)
{
    {
        const QSignalBlocker block(m_msg_str);
        m_msg_str->setPlainText(QString());
    }
    m_msg_str->document()->clearUndoRedoStacks();
    m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
    done(code);
}

void Update_Sel_Num_SMS::OKPressed()
{
    bool waiting = false;
    try {
        const QString message = Cap_Str_To_Length(m_msg_str->toPlainText(), kMessageCap);
        if (message.isEmpty()) {
            Show_MessageBox(QStringLiteral("Please enter some text message."));
            m_msg_str->setFocus();
            return;
        }
        if (!Show_YES_NO_MessageBox(QStringLiteral(
                "This action will copy the above message to the selected numbers in the list. "
                "The messages of rest of the numbers remain unchanged.\n\nDo you want to continue?")))
            return;
        Show_Create_Modeless();
        waiting = true;
        if (List_Dialog_Target *target = Current_List_Target()) {
            for (int row : target->Selected_Rows())
                target->Replace_Row(row, target->Row_Number(row), message);
            target->Reload_Table();
        }
        Hide_Destroy_Modeless();
        waiting = false;
        End_With(1);
    } catch (const std::exception &e) {
        if (waiting)
            Hide_Destroy_Modeless();
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Update_Sel_Num_SMS::CancelPressed() { End_With(0); }

void Update_Sel_Num_SMS::Show_Create_Modeless() { Intake_Begin_Wait(this); }
void Update_Sel_Num_SMS::Hide_Destroy_Modeless() { Intake_End_Wait(this); }
