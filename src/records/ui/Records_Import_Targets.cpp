#include "records/ui/Records_Import_Targets.h"

#include "core/Recipient_List.h"
#include "records/ui/Exclusion_Wizard.h"
#include "records/ui/Templates.h"
#include "sheet_import/ui/Sheet_Import_Targets.h"

#include <QPointer>

#include <memory>
#include <numeric>

namespace {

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

void Bind_Records_Import_Targets()
{
    Sheet_Import_Target::Bind_Mode(QStringLiteral("EX"), []() -> std::unique_ptr<Sheet_Import_Target> {
        return Exclusion_wnd ? std::make_unique<Exclusion_Target>(Exclusion_wnd) : nullptr;
    });
    Sheet_Import_Target::Bind_Mode(QStringLiteral("TEMP"), []() -> std::unique_ptr<Sheet_Import_Target> {
        return Template_Window ? std::make_unique<Templates_Target>(Template_Window) : nullptr;
    });
}
