#include "records/ui/Exclusion_Wizard.h"

#include "core/Batch_Load.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/UiServices.h"
#include "records/Exclusion_Lists.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"
#include "records/ui/Export_Dialogs.h"
#include "sheet_import/ui/Import_Excel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <exception>
#include <mutex>

using namespace exclusion_wizard;

// Number loads ---------------------------------------------------------------------------------------

void Exclusion_Wizard::Start_Number_Load(const QString &path, bool import)
{
    m_loading = true;
    Show_Create_Modeless();
    const int generation = ++m_loadGeneration;
    const QString name = Trim_Str(m_ex_list_name_edit->text());
    QPointer<Exclusion_Wizard> self(this);
    Batch_Load load;
    load.read = [path, import](const std::function<bool(QString &&)> &keep) {
        return Read_Exclusion_Load(path, import, keep);
    };
    load.batch = [self, generation, import](const QStringList &numbers) {
        if (!self || generation != self->m_loadGeneration)
            return;
        if (self->Append_Numbers(numbers, import) > 0 && import)
            self->back_flag = true;
    };
    load.done = [self, generation, import, name](int result) {
        if (self && generation == self->m_loadGeneration)
            self->Finish_Number_Load(result, import, name);
    };
    Start_Batch_Load(std::move(load));
}

int Exclusion_Wizard::Append_Numbers(const QStringList &numbers, bool unique)
{
    int added = 0;
    for (const QString &n : numbers) {
        if (n.isEmpty() || (unique && m_ex_num_list_Data->containsNumber(n)))
            continue;
        m_ex_num_list_Data->append(ExclusionRow{n});
        ++added;
    }
    if (added > 0)
        m_ex_num_list_Data->reloadData();
    Update_Exclusion_Num_Count();
    return added;
}

void Exclusion_Wizard::Finish_Number_Load(int result, bool import, const QString &name)
{
    Q_UNUSED(name);
    m_loading = false;
    Hide_Destroy_Modeless();
    if (!import) {
        if (result != Exclusion_Load_Read) {
            // A list whose file cannot be read is not opened: saving it from
            // an empty table would lose its numbers.
            Clear_Numbers();
            update_count = 0;
            Message(kFileError);
            Show_Lists_Screen();
            return;
        }
        m_ex_num_list->scrollToTop();
        m_ex_list_name_edit_2->setFocus();
        return;
    }
    if (result == Exclusion_Load_Unreadable) {
        Message(kSelectFile);
        return;
    }
    const int n = m_ex_num_list_Data->count();
    if (result != Exclusion_Load_Read || n == 0 || n == prev_list_item)
        Message(kImportedNothing);
}

// Numbers --------------------------------------------------------------------------------------------

void Exclusion_Wizard::Add_Number_Btn() { Add_number_To_List(); }

void Exclusion_Wizard::Add_number_To_List()
{
    if (Busy())
        return;
    const QString number = Clean_Number_Candidate(m_loadnum_edit->text(), false);
    if (!Is_Admissible_Number(number)) {
        Message(kInvalidNumber, m_loadnum_edit);
        return;
    }
    if (Skip_Duplicate_Number(number)) {
        Message(kNumberExists, m_loadnum_edit);
        return;
    }
    back_flag = true;
    Create_Ex_Num_List(number);
    m_loadnum_edit->clear();
    m_loadnum_edit->setFocus();
}

bool Exclusion_Wizard::chk_and_insert_validation(const QString &text)
{
    const QString number = Clean_Number_Candidate(text, true);
    if (!Is_Admissible_Number(number) || Skip_Duplicate_Number(number))
        return false;
    back_flag = true;
    Create_Ex_Num_List(number);
    return true;
}

int Exclusion_Wizard::Add_Imported_Numbers(const QStringList &values)
{
    QStringList numbers;
    numbers.reserve(values.size());
    for (const QString &v : values) {
        QString n = Clean_Number_Candidate(v, true);
        if (Is_Admissible_Number(n))
            numbers.append(std::move(n));
    }
    const int added = Append_Numbers(numbers, true);
    if (added > 0)
        back_flag = true;
    return added;
}

bool Exclusion_Wizard::Skip_Duplicate_Number(const QString &number) const
{
    return m_ex_num_list_Data->containsNumber(number);
}

void Exclusion_Wizard::Update_Exclusion_Num_Count()
{
    m_st_num_count->setText(QStringLiteral("Total Numbers : %1").arg(m_ex_num_list_Data->count()));
}

void Exclusion_Wizard::Replace_Ex_Num(int index, const QString &number)
{
    m_ex_num_list_Data->replaceAt(index, ExclusionRow{number});
}

void Exclusion_Wizard::Browse_Btn()
{
    if (Busy())
        return;
    m_loadfile_edit->clear();
    const QString path = platform::UiServices::current().openPanel(
        QStringLiteral("Load Numbers"),
        {QStringLiteral("txt"), QStringLiteral("TXT"), QStringLiteral("rtf"), QStringLiteral("RTF"),
         QStringLiteral("csv"), QStringLiteral("CSV"), QStringLiteral("xlsx"), QStringLiteral("XLSX")});
    if (!path.isEmpty())
        m_loadfile_edit->setText(path);
}

void Exclusion_Wizard::Load_File_Btn()
{
    if (Busy())
        return;
    const QString path = m_loadfile_edit->text();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        Message(kSelectFile);
        return;
    }
    prev_list_item = m_ex_num_list_Data->count();
    if (QFileInfo(path).suffix().toLower() == QLatin1String("xlsx")) {
        // The sheet import dialog hands the chosen cells to
        // chk_and_insert_validation or Add_Imported_Numbers.
        Import_Excel *dialog = Import_Excel::defaultInstance();
        if (!dialog || dialog->Open_excel_Wnd(path, QStringLiteral("EX")) != 1)
            return;
        const int n = m_ex_num_list_Data->count();
        if (n == 0 || n == prev_list_item)
            Message(kImportedNothing);
        return;
    }
    Start_Number_Load(path, true);
}

void Exclusion_Wizard::Update_Number_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Number_Selection();
    if (sel.isEmpty())
        return;
    if (sel.size() > 1) {
        Message(kOnlyOne);
        return;
    }
    OnGetSelected();
}

void Exclusion_Wizard::OnGetSelected()
{
    if (m_ex_num_list_Data->isEmpty())
        return;
    const QList<int> sel = Selected(m_ex_num_list);
    if (sel.isEmpty())
        return;
    const int index = sel.first();
    const QString number = Trim_Str(m_ex_num_list_Data->at(index).Number);
    Update_m_ex_num_str->setText(number);
    Update_m_s_number->setText(number);
    Update_m_ex_num_index->setText(QString::number(index));
    const int code = platform::runModal(*Update_Excl_Num_Window);
    Update_Excl_Num_Window->hide();
    if (code == 1)
        back_flag = true;
}

void Exclusion_Wizard::Remove_Number_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Number_Selection();
    if (sel.isEmpty())
        return;
    Show_Create_Modeless();
    m_ex_num_list_Data->removeAt(sel);
    back_flag = true;
    if (!m_ex_num_list_Data->isEmpty())
        m_ex_num_list->selectRow(0);
    Update_Exclusion_Num_Count();
    m_ex_num_list->setFocus();
    Hide_Destroy_Modeless();
}

void Exclusion_Wizard::Export_Number_Btn()
{
    if (Busy())
        return;
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return;
    }
    QString path = platform::UiServices::current().savePanel(
        QStringLiteral("Export"), {QStringLiteral("txt"), QStringLiteral("xlsx")},
        QStringLiteral("Exclusion Numbers.txt"));
    if (path.isEmpty())
        return;
    Show_Create_Modeless();
    bool written = false;
    try {
        path = Exclusion_Export_Path(path);
        {
            std::lock_guard<std::mutex> lock(g_state_mutex);
            Export_File_Path = path;
        }
        written = Write_Exclusion_Export(path, *m_ex_num_list_Data);
    } catch (const std::exception &e) {
        logFailure("Export_Number_Btn", e);
        written = false;
    }
    Hide_Destroy_Modeless();
    if (!written) {
        Message(kFileError);
        return;
    }
    raise();
    activateWindow();
    platform::runModal(*Open_Export_Files);
    Open_Export_Files->hide();
}
