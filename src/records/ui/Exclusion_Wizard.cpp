#include "records/ui/Exclusion_Wizard.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Recipient_List.h"
#include "core/Records_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "platform/ui/Intake_Wait.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Table.h"
#include "records/Exclusion_Files.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <atomic>
#include <exception>

using namespace exclusion_wizard;

Exclusion_Wizard *Exclusion_wnd = nullptr;
Exclusion_Wizard *Exclusion_DefaultInstance = nullptr;

const QString Exclusion_Wizard::message_info1 = QStringLiteral(
    "Exclusion List Wizard allows you to maintain the Lists of contacts or Groups, which you may need to exclude "
    "time to time when sending messages.\n\nFor Example, if you have lists of contacts of Marketing, "
    "Administration, R & D and Customer Care Team members and you want to send messages to all the teams "
    "'Except' Administration team, you can apply exclusion rules to Administration team members contacts list.");
const QString Exclusion_Wizard::message_info2 =
    QStringLiteral("\n\nGive a friendly name to your Exclusion list so that you can identify it easily.");

namespace {

// How long the opener waits for the name files at most (real time).
constexpr std::chrono::milliseconds kNamesWait{10000};

std::atomic<int> g_nameLoaders{0};

} // namespace

// Construction ----------------------------------------------------------------------------

Exclusion_Wizard::Exclusion_Wizard(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Exclusion_Wizard"));
    setWindowTitle(tr("Exclusion Lists"));
    Exclusion_DefaultInstance = this;
    Build_Window();
}

Exclusion_Wizard::~Exclusion_Wizard()
{
    if (Exclusion_wnd == this)
        Exclusion_wnd = nullptr;
    if (Exclusion_DefaultInstance == this)
        Exclusion_DefaultInstance = nullptr;
}

Exclusion_Wizard *Exclusion_Wizard::defaultInstance() { return Exclusion_DefaultInstance; }

void Exclusion_Wizard::awakeFromNib()
{
    Exclusion_wnd = this;
    Style_Link_Button(email_link, QStringLiteral("blue"), 11);
    for (QTableView *t : {m_exclusion_list, m_applied_axclusion_list, m_ex_num_list})
        Style_Table_Header(t);
    static bool registered = false;
    if (!registered) {
        registered = true;
        Register_Exit_Work(QStringLiteral("exclusion list loading"), nullptr, [] { return g_nameLoaders.load() == 0; });
    }
}

// Opening -----------------------------------------------------------------------------------

void Exclusion_Wizard::Open_Exclusion_Wnd()
{
    if (isVisible() || m_opening)
        return;
    m_opening = true;
    add_count = 0;
    update_count = 0;
    back_flag = false;
    update_app_ex = false;
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(true);
    m_st_msg->setText(message_info1);
    Show_Hide_First_Screen(false);
    m_finish_btn->hide();

    // The name files are read on a loader thread; the opener waits for it,
    // so the window opens with its lists. Until they are in, nothing on the
    // lists screen acts on the (empty) tables.
    const int generation = ++m_namesGeneration;
    m_namesLoaded = false;
    m_exclusion_list_Data->setNames({});
    m_applied_axclusion_list_Data->setNames({});
    QPointer<Exclusion_Wizard> self(this);
    ++g_nameLoaders;
    m_names_thread.start([self, generation, index = Exclusion_Index_Path, applied = Applied_Exclusion_Path] {
        QStringList avail, exclude;
        try {
            avail = Read_Exclusion_Names(index);
            exclude = Read_Exclusion_Names(applied);
        } catch (const std::exception &e) {
            logFailure("Load_Thread", e);
        }
        platform::runOnMainThread(
            [self, generation, avail, exclude] {
                if (self && generation == self->m_namesGeneration)
                    self->LoadItems_Ex_Numbers(avail, exclude);
                --g_nameLoaders;
            },
            false);
    });
    platform::serveEventsUntil([this] { return m_namesLoaded; }, kNamesWait, QEventLoop::AllEvents,
                               QStringLiteral("exclusion list loading"));
    m_opening = false;
    platform::runModal(*this);
    hide();
}

void Exclusion_Wizard::LoadItems_Ex_Numbers(const QStringList &avail, const QStringList &applied)
{
    m_exclusion_list_Data->setNames({});
    m_applied_axclusion_list_Data->setNames({});
    for (const QString &n : avail)
        Create_Avail_List(n);
    for (const QString &n : applied)
        Create_Exclude_List(n);
    m_exclusion_list->scrollToTop();
    m_applied_axclusion_list->scrollToTop();
    m_namesLoaded = true;
}

void Exclusion_Wizard::Create_Avail_List(const QString &name)
{
    const QString n = Trim_Str(name);
    if (!n.isEmpty())
        m_exclusion_list_Data->append(n);
}

void Exclusion_Wizard::Create_Exclude_List(const QString &name)
{
    const QString n = Trim_Str(name);
    if (!n.isEmpty())
        m_applied_axclusion_list_Data->append(n);
}

void Exclusion_Wizard::Create_Ex_Num_List(const QString &number)
{
    QString n = Trim_Str(number);
    if (n.isEmpty())
        return;
    m_ex_num_list_Data->appendShown(ExclusionRow{std::move(n)});
    Update_Exclusion_Num_Count();
}

// Control groups ---------------------------------------------------------------------------

void Exclusion_Wizard::Show_Hide_First_Screen(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_addlist_btn, m_addAll_list_btn, m_dellist_btn, m_delall_list_btn,
              m_addnew_btn, m_update_btn, m_delete_btn, m_saveapplied_btn, m_cancel_btn, m_exclusion_list,
              m_applied_axclusion_list, m_listsPane},
             hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_1(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_ex_list_name, m_ex_list_name_edit, m_ex_list_name_eg, m_ex_list_name_eg_val,
              m_back_btn, m_next_btn, m_finish_btn, m_cancel2_btn},
             hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_2(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_ex_list_name, m_ex_list_name_edit, m_ex_list_name_eg, m_ex_list_name_eg_val},
             hide);
    m_next_btn->setEnabled(true);
    if (!hide) {
        m_next_btn->show();
        m_finish_btn->hide();
    }
}

void Exclusion_Wizard::Show_Hide_Finish_Screen(bool hide)
{
    setShown({m_update_list_name_btn, m_ex_list_name_edit_2, ex_list_name_gp_box, st_update_ex_list_name,
              m_loadfile_label, m_loadfile_edit, m_OR_label, m_browse_btn, m_load_btn, m_st_num_count, m_add_num_btn,
              m_update_num_btn, m_del_num_btn, m_export_num_btn, m_final_screen_box, m_st_curr_use_ex_list,
              m_loadnum_label, m_loadnum_edit, m_ex_num_list, m_currentCaption},
             hide);
    m_ex_list_name_edit_2->clear();
    m_finish_btn->setEnabled(true);
    if (!hide) {
        m_finish_btn->show();
        m_next_btn->hide();
        m_ex_list_name_edit_2->setFocus();
    }
}

void Exclusion_Wizard::Show_Create_Modeless() { Intake_Begin_Wait(this); }

void Exclusion_Wizard::Hide_Destroy_Modeless() { Intake_End_Wait(this); }

void Exclusion_Wizard::Show_Lists_Screen()
{
    m_st_msg->setText(message_info1);
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Finish_Screen(true);
    Show_Hide_First_Screen(false);
    m_exclusion_list->setFocus();
}

void Exclusion_Wizard::Show_Name_Screen_Again()
{
    back_flag = false;
    add_count = 1;
    m_st_msg->setText(message_info2);
    Show_Hide_Finish_Screen(true);
    Show_Hide_Add_Screen_2(false);
    m_ex_list_name_edit->setFocus();
}

void Exclusion_Wizard::Show_Numbers_Screen(const QString &name)
{
    m_st_msg->hide();
    m_st_msg_gp_box->hide();
    m_st_curr_use_ex_list->setText(name);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(false);
    m_ex_num_list->scrollToTop();
}

void Exclusion_Wizard::Return_To_Lists_After_Save()
{
    Clear_Numbers();
    Show_Lists_Screen();
    m_ex_list_name_edit->clear();
    m_loadfile_edit->clear();
    Reload_Active_Main_Window();
}

void Exclusion_Wizard::Clear_Numbers()
{
    m_ex_num_list_Data->clear();
    m_ex_num_list_Data->reloadData();
    Update_Exclusion_Num_Count();
}

// Helpers ----------------------------------------------------------------------------------------

void Exclusion_Wizard::Message(const QString &text, QWidget *focus)
{
    Show_MessageBox(text);
    if (focus)
        focus->setFocus();
}

QList<int> Exclusion_Wizard::Selected(QTableView *table) const { return Selected_Table_Rows(table); }

bool Exclusion_Wizard::Has_Names(const Exclusion_Name_Table *names, const QString &emptyText)
{
    if (names->count() > 0)
        return true;
    Message(emptyText);
    return false;
}

QList<int> Exclusion_Wizard::Checked_Selection(QTableView *table, const Exclusion_Name_Table *names,
                                               const QString &emptyText, const QString &selectText)
{
    if (!Has_Names(names, emptyText))
        return {};
    const QList<int> sel = Selected(table);
    if (sel.isEmpty() || Trim_Str(names->at(sel.first())).isEmpty()) {
        Message(selectText, table);
        return {};
    }
    return sel;
}

QList<int> Exclusion_Wizard::Checked_Number_Selection()
{
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return {};
    }
    const QList<int> sel = Selected(m_ex_num_list);
    if (sel.isEmpty() || Trim_Str(m_ex_num_list_Data->at(sel.first()).Number).isEmpty()) {
        Message(kSelectNumber, m_ex_num_list);
        return {};
    }
    return sel;
}

void Exclusion_Wizard::Reload_Active_Main_Window()
{
    if (Records_Target *w = Current_Records_Target())
        w->Fill_Exclusion_Num_List();
}

bool Exclusion_Wizard::IsValidFileName(const QString &name) { return Exclusion_Name_Chars_Valid(name); }

// Table and field handlers ----------------------------------------------------------------------

void Exclusion_Wizard::doubleClickInTable(QTableView *table)
{
    try {
        if (Busy())
            return;
        const QList<int> sel = Selected(table);
        if (sel.isEmpty())
            return;
        if (sel.size() > 1) {
            Message(kOnlyOne);
            return;
        }
        if (table == m_exclusion_list)
            OnUpdate();
        else if (table == m_applied_axclusion_list)
            Update_By_Applied_List();
        else if (table == m_ex_num_list)
            OnGetSelected();
    } catch (const std::exception &e) {
        logFailure("doubleClickInTable", e);
    }
}

void Exclusion_Wizard::controlTextDidChange(QObject *control)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    const int cap = edit == m_loadnum_edit ? kNumberCap
                    : (edit == m_ex_list_name_edit || edit == m_ex_list_name_edit_2) ? kNameCap
                                                                                     : 0;
    if (cap > 0 && edit->text().size() > cap)
        edit->setText(Cap_Str_To_Length(edit->text(), cap));
}

void Exclusion_Wizard::controlTextDidEndEditing(QObject *control, int textMovement)
{
    try {
        if (control != m_loadnum_edit || textMovement != 16)
            return;
        if (Trim_Str(m_loadnum_edit->text()).isEmpty())
            return;
        Add_number_To_List();
    } catch (const std::exception &e) {
        logFailure("controlTextDidEndEditing", e);
    }
}
