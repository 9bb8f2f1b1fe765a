#include "records/ui/Exclusion_Wizard.h"

#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "records/Exclusion_Files.h"
#include "records/Exclusion_Lists.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace exclusion_wizard;

// Name and numbers screens ----------------------------------------------------------------------

void Exclusion_Wizard::Next_Btn()
{
    if (Busy())
        return;
    OnContinue();
}

void Exclusion_Wizard::OnContinue()
{
    if (add_count == 1) {
        back_flag = false;
        const QString name = Trim_Str(m_ex_list_name_edit->text());
        const Exclusion_Name_Fault fault = Check_Exclusion_Name(name);
        if (fault != Exclusion_Name_Fault::None) {
            Message(Exclusion_Name_Fault_Text(fault), m_ex_list_name_edit);
            return;
        }
        if (m_exclusion_list_Data->contains(name)) {
            Message(QString::fromLatin1(Exclusion_Name_Taken_Text), m_ex_list_name_edit);
            return;
        }
        Clear_Numbers();
        add_count = 2;
        Show_Numbers_Screen(name);
        return;
    }
    if (update_count == 2) {
        back_flag = false;
        const QString name = Trim_Str(m_ex_list_name_edit->text());
        Clear_Numbers();
        update_count = 3;
        Show_Numbers_Screen(name);
        Start_Number_Load(Exclusion_List_File_Path(name), false);
    }
}

Exclusion_Wizard::Finish_Result Exclusion_Wizard::Finish()
{
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return Finish_Result::Declined;
    }
    Check_Path_And_Create_Files();
    // A new list (its numbers screen) or an opened one.
    const bool newList = add_count == 2;
    if (!newList && update_count != 3)
        return Finish_Result::Declined;
    if (!Show_YES_NO_MessageBox(kSure))
        return Finish_Result::Declined;
    if (!(newList ? Save_New_List() : Save_Existing_List()))
        return Finish_Result::Failed;
    back_flag = false;
    if (newList)
        add_count = 1;
    Return_To_Lists_After_Save();
    return Finish_Result::Saved;
}

void Exclusion_Wizard::Finish_Btn()
{
    if (Busy())
        return;
    Finish();
}

bool Exclusion_Wizard::Save_New_List()
{
    Check_and_update_file_name(false);
    const QString name = Trim_Str(m_ex_list_name_edit->text());
    const QString path = Exclusion_List_File_Path(name);
    if (path.isEmpty() || m_exclusion_list_Data->contains(name)) {
        Message(kFileError);
        return false;
    }
    if (!Save_New_Exclusion_List(name, *m_ex_num_list_Data)) {
        Message(kFileError);
        return false;
    }
    Create_Avail_List(name);
    return true;
}

bool Exclusion_Wizard::Save_Existing_List()
{
    Check_and_update_file_name(false);
    const QString path = Exclusion_List_File_Path(Trim_Str(m_ex_list_name_edit->text()));
    if (path.isEmpty() || !Write_Exclusion_Numbers(path, *m_ex_num_list_Data)) {
        Message(kFileError);
        return false;
    }
    return true;
}

void Exclusion_Wizard::Back_Btn()
{
    if (Busy())
        return;
    if (add_count == 1) {
        add_count = 0;
        m_st_msg->setText(message_info1);
        Show_Hide_Add_Screen_1(true);
        Show_Hide_First_Screen(false);
        m_exclusion_list->setFocus();
        return;
    }
    if (add_count == 2) {
        if (!back_flag) {
            Show_Name_Screen_Again();
            return;
        }
        if (!Show_YES_NO_MessageBox(kUnsavedNumbers))
            return;
        switch (Finish()) {
        case Finish_Result::Saved:
            add_count = 0;
            return;
        case Finish_Result::Failed:
            return; // the numbers stay on their screen
        case Finish_Result::Declined:
            Show_Name_Screen_Again();
            back_flag = true;
            return;
        }
        return;
    }
    if (update_count == 3) {
        if (back_flag) {
            if (!Show_YES_NO_MessageBox(kUnsavedNumbers))
                return;
            if (Finish() == Finish_Result::Failed)
                return;
        }
        back_flag = false;
        update_count = 0;
        Show_Lists_Screen();
    }
}

// Renaming -----------------------------------------------------------------------------------------

void Exclusion_Wizard::Update_ex_list_Name_Btn()
{
    if (Busy())
        return;
    Check_and_update_file_name(true);
}

void Exclusion_Wizard::Check_and_update_file_name(bool show_msg)
{
    // The name field holds the name as typed; the list's name is trimmed.
    const QString oldName = Trim_Str(m_ex_list_name_edit->text());
    const QString newName = m_ex_list_name_edit_2->text();
    if (update_count == 3)
        Update_Exclusion_List_Name_Fun(oldName, newName, show_msg);
    else
        Update_Exclusion_List_Name_Fun_Just_Name(oldName, newName, show_msg);
}

Exclusion_Wizard::Rename_Check Exclusion_Wizard::Check_New_Name(const QString &oldName, QString &newName,
                                                                bool show_msg)
{
    newName = Trim_Str(newName);
    if (newName.isEmpty()) {
        if (show_msg) {
            Message(Exclusion_Name_Fault_Text(Exclusion_Name_Fault::Empty), m_ex_list_name_edit_2);
            return Rename_Check::Refused;
        }
        newName = oldName;
    }
    const Exclusion_Name_Fault fault = Check_Exclusion_Name(newName);
    if (fault != Exclusion_Name_Fault::None) {
        Message(Exclusion_Name_Fault_Text(fault), m_ex_list_name_edit_2);
        return Rename_Check::Refused;
    }
    if (newName == oldName)
        return Rename_Check::Same;
    if (m_exclusion_list_Data->contains(newName)) {
        Message(QString::fromLatin1(Exclusion_Name_Taken_Text), m_ex_list_name_edit_2);
        return Rename_Check::Refused;
    }
    return Rename_Check::Go;
}

void Exclusion_Wizard::Show_Renamed(const QString &newName)
{
    m_ex_list_name_edit->setText(newName);
    m_ex_list_name_edit_2->clear();
    m_st_curr_use_ex_list->setText(newName);
}

bool Exclusion_Wizard::Update_Exclusion_List_Name_Fun(const QString &oldName, const QString &newNameIn, bool show_msg)
{
    QString newName = newNameIn;
    if (Check_New_Name(oldName, newName, show_msg) != Rename_Check::Go)
        return false;
    Check_Path_And_Create_Files();
    if (show_msg && !Show_YES_NO_MessageBox(kSure))
        return false;
    // The applied file keeps what it holds, only the name changes: changes
    // of the applied table that were not saved stay unsaved.
    QStringList avail;
    if (!Rename_Exclusion_List(oldName, newName, m_exclusion_list_Data->names(), avail)) {
        Message(kFileError);
        return false;
    }
    m_exclusion_list_Data->setNames(avail);
    QStringList applied = m_applied_axclusion_list_Data->names();
    if (Rename_First_Name(applied, oldName, newName))
        m_applied_axclusion_list_Data->setNames(applied);
    Show_Renamed(newName);
    return true;
}

bool Exclusion_Wizard::Update_Exclusion_List_Name_Fun_Just_Name(const QString &oldName, const QString &newNameIn,
                                                                bool show_msg)
{
    QString newName = newNameIn;
    if (Check_New_Name(oldName, newName, show_msg) != Rename_Check::Go)
        return false;
    if (show_msg && !Show_YES_NO_MessageBox(kSure))
        return false;
    Show_Renamed(newName);
    return true;
}
