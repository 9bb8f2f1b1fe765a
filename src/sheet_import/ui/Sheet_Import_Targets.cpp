#include "sheet_import/ui/Sheet_Import_Targets.h"

#include "EXCEL_XLSX/Sheet_Read.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Number_File_Reader.h"
#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"

#include <QHash>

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

Main_List_Import::Main_List_Import(List_Import_Target *window, bool clearFirst)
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
    m_window->Set_Prev_List_Item(0); // the count noted before the import, of the cleared list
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
        m_window->Set_Prev_List_Item(list->count()); // as it was: nothing was imported
    }
    m_saved = {};
    if (!read || m_cleared) {
        m_window->Reload_Table();
        m_window->Update_List_Count();
    }
}

void Report_Main_List_Import(List_Import_Target *window, Sheet_Read result, qsizetype rows, const QString &note)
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
    if (rows == 0 || window->nsListDataObject()->count() == window->Prev_List_Item())
        text = Import_Summary_Text(TOT_PROC, TOT, SKPD, EXLD);
    if (!note.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + note;
    if (!text.isEmpty())
        Show_MessageBox(text);
}

namespace {

class Main_Window_Target final : public Sheet_Import_Target {
public:
    Main_Window_Target(List_Import_Target *w, bool clearFirst)
        : m_import(w, clearFirst), m_message(w->Composer_Text()) // whole, as the composer holds it
    {
    }
    std::shared_ptr<Admission_Counts> Counts() const override { return m_import.Counts(); }
    void Take(const QStringList &numbers) override { m_import.Take_Numbers(numbers, m_message); }
    void Finish(bool read) override { m_import.Finish(read); }

private:
    Main_List_Import m_import;
    QString m_message;
};

QHash<QString, Sheet_Import_Target::Maker> &boundModes()
{
    static QHash<QString, Sheet_Import_Target::Maker> modes;
    return modes;
}

} // namespace

void Sheet_Import_Target::Bind_Mode(const QString &mode, Maker maker)
{
    if (maker)
        boundModes().insert(mode, std::move(maker));
    else
        boundModes().remove(mode);
}

std::unique_ptr<Sheet_Import_Target> Sheet_Import_Target::For_Mode(const QString &mode, bool clearFirst)
{
    if (mode == QLatin1String("AND") || mode == QLatin1String("GSM")) {
        List_Import_Target *w = List_Import_Target_Of(mode == QLatin1String("GSM"));
        return w ? std::make_unique<Main_Window_Target>(w, clearFirst) : nullptr;
    }
    const Maker maker = boundModes().value(mode);
    return maker ? maker() : nullptr;
}
