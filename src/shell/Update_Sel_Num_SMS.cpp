#include "shell/Update_Sel_Num_SMS.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Intake_Wait.h"
#include "shell/List_Dialog_Parts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

// Set by the first instance constructed and cleared by that instance's destructor; another
// instance made meanwhile leaves it alone.
Update_Sel_Num_SMS *Up_Sel_Num_SMS = nullptr;

// A valid parent gets 0, because the cells of a flat table have no children.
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
    // Only the title of the single column is special; the vertical header and the other roles go
    // to the base class, which numbers the rows from 1.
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

Update_Sel_Num_SMS::Update_Sel_Num_SMS(QWidget *parent) : platform::ModalDialog(parent), m_default(Up_Sel_Num_SMS, this)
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
    m_msg_str = Make_Message_Editor(this);
    setOpeningFocus(m_msg_str);
    m_st_msg_cnt = Make_Message_Count(this);
    m_st_num_cnt = new QLabel(QStringLiteral("Total Selected Numbers : 0"), this);
    m_st_num_cnt->setObjectName(QStringLiteral("m_st_num_cnt"));
    const Closing_Buttons closing =
        Make_Closing_Buttons(this, QStringLiteral("Apply"), QStringLiteral("m_Apply_btn"), QStringLiteral("m_cancel_btn"));
    m_Apply_btn = closing.ok;
    m_cancel_btn = closing.cancel;
    connect(m_msg_str, &QPlainTextEdit::textChanged, this, &Update_Sel_Num_SMS::textDidChange);
    QHBoxLayout *buttons = Make_Closing_Row({m_st_msg_cnt}, closing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_st_num_cnt);
    layout->addWidget(List_View);
    layout->addWidget(new QLabel(QStringLiteral("Message:"), this));
    layout->addWidget(m_msg_str);
    layout->addLayout(buttons);
}

Update_Sel_Num_SMS *Update_Sel_Num_SMS::defaultInstance() { return Made_Default_Instance(Up_Sel_Num_SMS); }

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
    // A plain call on the calling thread: when the buttons come back on, the fill has finished.
    LoadItems_Sel_Numbers();
    m_cancel_btn->setEnabled(true);
    m_Apply_btn->setEnabled(true);
    List_data_Object->reload();
}

void Update_Sel_Num_SMS::LoadItems_Sel_Numbers()
{
    // The old numbers, the view and the count label are cleared before the target is looked up, so
    // without a target the dialog shows an empty list and 0, not the last run's rows.
    List_data_Object->numbers.clear();
    List_data_Object->reload();
    Update_num_Count();
    List_Dialog_Target *target = Current_List_Target();
    if (!target)
        return;
    for (int row : target->Selected_Rows())
        Create_Number_List(target->Row_Number(row));
    // Create_Number_List() appends to the QStringList without telling the view, so the model is
    // reset once after the loop.
    List_data_Object->reload();
    List_View->scrollToTop();
}

void Update_Sel_Num_SMS::Create_Number_List(const QString &number)
{
    // A number that is empty after trimming is left out of the list and the count: of three
    // selected rows with one blank number, the label says 2.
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

void Update_Sel_Num_SMS::textDidChange() { Cap_And_Count_Message(m_msg_str, m_st_msg_cnt); }

void Update_Sel_Num_SMS::End_With(int code)
{
    Clear_Message(m_msg_str, m_st_msg_cnt);
    done(code);
}

void Update_Sel_Num_SMS::OKPressed()
{
    try {
        const QString message = Capped_Message(m_msg_str);
        if (message.isEmpty()) {
            Show_MessageBox(QStringLiteral("Please enter some text message."));
            m_msg_str->setFocus();
            return;
        }
        if (!Show_YES_NO_MessageBox(QStringLiteral(
                "This action will copy the above message to the selected numbers in the list. "
                "The messages of rest of the numbers remain unchanged.\n\nDo you want to continue?")))
            return;
        Change_Rows_Under_Wait(*this, [&] {
            if (List_Dialog_Target *target = Current_List_Target()) {
                for (int row : target->Selected_Rows())
                    target->Replace_Row(row, target->Row_Number(row), message);
                target->Reload_Table();
            }
        });
        End_With(1);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Update_Sel_Num_SMS::CancelPressed() { End_With(0); }

void Update_Sel_Num_SMS::Show_Create_Modeless() { Intake_Begin_Wait(this); }
void Update_Sel_Num_SMS::Hide_Destroy_Modeless() { Intake_End_Wait(this); }
