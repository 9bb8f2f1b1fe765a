#include "sheet_import/ui/Sheet_Import_Targets.h"

#include "EXCEL_XLSX/Sheet_Read.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Number_File_Reader.h"
#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"
#include "records/ui/Exclusion_Wizard.h"
#include "records/ui/Templates.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/OmbrixAppDelegate.h"
#include "shell/Ombrix_Main_Wnd.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <numeric>

QString Admit_Sheet_Number(const QString &cell, Admission_Counts &counts)
{
    QString number = Clean_Number_Candidate(cell, false);
    if (number.isEmpty())
        return number;
    counts.readable.fetch_add(1, std::memory_order_relaxed);
    if (!Is_Admissible_Number(number))
        return QString();
    counts.valid.fetch_add(1, std::memory_order_relaxed);
    return number;
}

Main_List_Import::Main_List_Import(Ombrix_Main_Wnd *window, bool clearFirst)
    : m_window(window), m_before(window->nsListDataObject()->count()), m_clearFirst(clearFirst)
{
}

void Main_List_Import::Clear_If_Asked()
{
    if (!m_clearFirst || m_cleared)
        return;
    m_saved = m_window->nsListDataObject()->takeAll();
    m_window->Reload_Table();
    m_cleared = true;
    m_before = 0;
    m_window->prev_list_item = 0; // the count noted before the import, of the cleared list
}

void Main_List_Import::Take_Numbers(const QStringList &numbers, const QString &message)
{
    Clear_If_Asked();
    m_window->Insert_Admitted_Rows(numbers, message);
}

void Main_List_Import::Take_Pairs(const QStringList &pairs)
{
    Clear_If_Asked();
    QList<RecipientRow> rows;
    rows.reserve(pairs.size() / 2);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        rows.append(RecipientRow{pairs.at(i), pairs.at(i + 1)});
    m_window->Insert_Admitted_Rows(rows);
}

void Main_List_Import::Finish(bool read)
{
    TOT_PROC += m_counts->readable.load();
    TOT += m_counts->valid.load();
    RecipientList *list = m_window->nsListDataObject();
    const int added = list->count() - m_before;
    if (!read && added > 0) {
        // The newest rows are the top ones.
        QList<int> top(added);
        std::iota(top.begin(), top.end(), 0);
        list->removeAt(std::move(top));
    }
    if (m_cleared && list->isEmpty()) {
        list->restore(std::move(m_saved));
        m_window->prev_list_item = list->count(); // as it was: nothing was imported
    }
    m_saved = {};
    if (!read || m_cleared) {
        m_window->Reload_Table();
        m_window->Update_List_Count();
    }
}

void Report_Main_List_Import(Ombrix_Main_Wnd *window, Sheet_Read result, qsizetype rows, const QString &note)
{
    if (!window)
        return;
    if (result == Sheet_Read::Malformed || result == Sheet_Read::Out_Of_Range) {
        Show_MessageBox(Load_Failure_Text());
        return;
    }
    if (result != Sheet_Read::Read)
        return;
    QString text;
    if (rows == 0 || window->nsListDataObject()->count() == window->prev_list_item)
        text = Import_Summary_Text(TOT_PROC, TOT, SKPD, EXLD);
    if (!note.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + note;
    if (!text.isEmpty())
        Show_MessageBox(text);
}

namespace {

class Main_Window_Target final : public Sheet_Import_Target {
public:
    Main_Window_Target(Ombrix_Main_Wnd *w, bool clearFirst)
        : m_import(w, clearFirst), m_message(w->_messageEdit->toPlainText()) // whole, as the composer holds it
    {
    }
    std::shared_ptr<Admission_Counts> Counts() const override { return m_import.Counts(); }
    void Take(const QStringList &numbers) override { m_import.Take_Numbers(numbers, m_message); }
    void Finish(bool read) override { m_import.Finish(read); }

private:
    Main_List_Import m_import;
    QString m_message;
};

class Exclusion_Target final : public Sheet_Import_Target {
public:
    explicit Exclusion_Target(Exclusion_Wizard *w)
        : m_wizard(w), m_before(w->m_ex_num_list_Data->count()), m_backFlag(w->back_flag)
    {
    }
    void Take(const QStringList &cells) override
    {
        if (m_wizard)
            m_wizard->Add_Imported_Numbers(cells);
    }
    void Finish(bool read) override
    {
        if (read || !m_wizard)
            return;
        ExclusionList *list = m_wizard->m_ex_num_list_Data;
        const int added = list->count() - m_before;
        if (added > 0) {
            QList<int> rows(added);
            std::iota(rows.begin(), rows.end(), m_before);
            list->removeAt(std::move(rows));
        }
        m_wizard->back_flag = m_backFlag;
        m_wizard->Update_Exclusion_Num_Count();
    }

private:
    QPointer<Exclusion_Wizard> m_wizard;
    int m_before;
    bool m_backFlag;
};

// Templates come in when the read has succeeded: a template added marks the
// window's file for rewriting, which taking it out again would not undo.
class Templates_Target final : public Sheet_Import_Target {
public:
    explicit Templates_Target(Templates *w) : m_window(w) {}
    void Take(const QStringList &cells) override { m_cells += cells; }
    void Finish(bool read) override
    {
        if (read && m_window)
            for (const QString &cell : std::as_const(m_cells))
                m_window->Add_Imported_Template(cell);
        m_cells.clear();
    }

private:
    QPointer<Templates> m_window;
    QStringList m_cells;
};

} // namespace

std::unique_ptr<Sheet_Import_Target> Sheet_Import_Target::For_Mode(const QString &mode, bool clearFirst)
{
    if (mode == QLatin1String("AND"))
        return Main_App_wnd ? std::make_unique<Main_Window_Target>(Main_App_wnd, clearFirst) : nullptr;
    if (mode == QLatin1String("GSM"))
        return GSM_App_wnd ? std::make_unique<Main_Window_Target>(GSM_App_wnd, clearFirst) : nullptr;
    if (mode == QLatin1String("EX"))
        return Exclusion_wnd ? std::make_unique<Exclusion_Target>(Exclusion_wnd) : nullptr;
    if (mode == QLatin1String("TEMP"))
        return Template_Window ? std::make_unique<Templates_Target>(Template_Window) : nullptr;
    return nullptr;
}
