#include "records/ui/Exclusion_Wizard.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "records/Exclusion_Files.h"
#include "records/Exclusion_Lists.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"

#include <QLineEdit>
#include <QTableView>

using namespace exclusion_wizard;

void Exclusion_Wizard::Add_List_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Selection(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail);
    if (sel.isEmpty())
        return;
    QStringList names;
    for (int row : sel)
        names.append(m_exclusion_list_Data->at(row));
    Apply_Lists(names, kInUse);
}

void Exclusion_Wizard::Apply_Lists(const QStringList &names, const QString &allAppliedText)
{
    bool allApplied = true;
    for (const QString &name : names)
        if (!m_applied_axclusion_list_Data->contains(name))
            allApplied = false;
    if (m_applied_axclusion_list_Data->count() > 0 && allApplied) {
        Message(allAppliedText, m_exclusion_list);
        return;
    }
    for (const QString &name : names)
        if (!m_applied_axclusion_list_Data->contains(name))
            Create_Exclude_List(name);
    update_app_ex = true;
}

void Exclusion_Wizard::Add_All_List_Btn()
{
    if (Busy() || !Has_Names(m_exclusion_list_Data, kAvailEmpty))
        return;
    Apply_Lists(m_exclusion_list_Data->names(), kAllInUse);
}

void Exclusion_Wizard::Remove_List_Btn()
{
    if (Busy())
        return;
    const QList<int> sel =
        Checked_Selection(m_applied_axclusion_list, m_applied_axclusion_list_Data, kAppliedEmpty, kSelectApplied);
    if (sel.isEmpty())
        return;
    QStringList kept;
    for (int i = 0; i < m_applied_axclusion_list_Data->count(); ++i)
        if (!sel.contains(i))
            kept.append(m_applied_axclusion_list_Data->at(i));
    m_applied_axclusion_list_Data->setNames(kept);
    update_app_ex = true;
    if (!kept.isEmpty())
        m_applied_axclusion_list->selectRow(0);
    m_applied_axclusion_list->setFocus();
}

void Exclusion_Wizard::Remove_All_List_Btn()
{
    if (Busy() || !Has_Names(m_applied_axclusion_list_Data, kAppliedEmpty))
        return;
    m_applied_axclusion_list_Data->setNames({});
    update_app_ex = true;
}

void Exclusion_Wizard::AddNew_Btn()
{
    if (Busy())
        return;
    add_count = 0;
    update_count = 0;
    m_ex_list_name_edit->clear();
    m_loadnum_edit->clear();
    m_loadfile_edit->clear();
    Show_Hide_First_Screen(true);
    m_st_msg->setText(message_info2);
    Show_Hide_Add_Screen_1(false);
    m_next_btn->setEnabled(true);
    m_finish_btn->hide();
    m_ex_list_name_edit->setFocus();
    add_count = 1;
}

void Exclusion_Wizard::Update_Btn() { OnUpdate(); }

QString Exclusion_Wizard::Pick_One_List(QTableView *table, const Exclusion_Name_Table *names, const QString &emptyText,
                                        const QString &selectText)
{
    add_count = 0;
    update_count = 0;
    m_ex_list_name_edit->clear();
    m_loadnum_edit->clear();
    m_loadfile_edit->clear();
    const QList<int> sel = Checked_Selection(table, names, emptyText, selectText);
    if (sel.isEmpty())
        return QString();
    if (sel.size() > 1) {
        Message(kOnlyOne);
        return QString();
    }
    return Trim_Str(names->at(sel.first()));
}

void Exclusion_Wizard::OnUpdate()
{
    if (Busy())
        return;
    const QString name = Pick_One_List(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail);
    if (name.isEmpty())
        return;
    // The list's number file is made when it is missing.
    if (!Create_Exclusion_List_File(Exclusion_List_File_Path(name))) {
        Message(kFileError);
        return;
    }
    Open_List(name);
}

void Exclusion_Wizard::Update_By_Applied_List()
{
    if (Busy())
        return;
    const QString name =
        Pick_One_List(m_applied_axclusion_list, m_applied_axclusion_list_Data, kAppliedEmpty, kSelectApplied);
    if (!name.isEmpty())
        Open_List(name);
}

void Exclusion_Wizard::Open_List(const QString &name)
{
    // OnContinue empties the number table and loads the list's file.
    m_ex_list_name_edit->setText(name);
    Show_Hide_First_Screen(true);
    m_st_msg->setText(message_info1);
    Show_Hide_Add_Screen_1(false);
    m_next_btn->setEnabled(true);
    m_finish_btn->hide();
    update_count = 2;
    OnContinue();
}

void Exclusion_Wizard::Delete_Btn()
{
    if (Busy())
        return;
    if (Checked_Selection(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail).isEmpty())
        return;
    if (Show_YES_NO_MessageBox(kDeleteQuestion))
        Delete_Selected_Lists();
    m_exclusion_list->setFocus();
}

void Exclusion_Wizard::Delete_Selected_Lists()
{
    QStringList avail = m_exclusion_list_Data->names();
    QStringList applied = m_applied_axclusion_list_Data->names();
    switch (Delete_Exclusion_Lists(avail, applied, Selected(m_exclusion_list))) {
    case Exclusion_Delete::Applied_Not_Written:
        Message(kFileError);
        return;
    case Exclusion_Delete::Index_Not_Written:
        m_applied_axclusion_list_Data->setNames(applied);
        update_app_ex = false;
        Message(kFileError);
        Reload_Active_Main_Window();
        return;
    case Exclusion_Delete::Done:
        break;
    }
    m_applied_axclusion_list_Data->setNames(applied);
    update_app_ex = false;
    m_exclusion_list_Data->setNames(avail);
    Reload_Active_Main_Window();
}

void Exclusion_Wizard::Save_Applied_Btn()
{
    if (Busy())
        return;
    if (Show_YES_NO_MessageBox(kSure))
        Save_Applied_List();
}

bool Exclusion_Wizard::Save_Applied_List()
{
    if (!Write_Exclusion_Names(Applied_Exclusion_Path, m_applied_axclusion_list_Data->names())) {
        Message(kFileError);
        return false;
    }
    update_app_ex = false;
    Reload_Active_Main_Window();
    return true;
}

void Exclusion_Wizard::Cancel_Btn()
{
    if (m_loading)
        return;
    // Both questions come before anything is dropped; a save that fails
    // keeps the window open with what it holds.
    if (back_flag && Show_YES_NO_MessageBox(kUnsavedNumbers) && Finish() == Finish_Result::Failed)
        return;
    if (update_app_ex && Show_YES_NO_MessageBox(kUnsavedApplied) && !Save_Applied_List())
        return;
    done(0);
}

void Exclusion_Wizard::Cancel_2_Btn() { Cancel_Btn(); }
