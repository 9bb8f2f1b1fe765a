#pragma once
// Where imported sheet cells go. Every cell passes the admission of the list
// it fills, as a typed number or template would; an import whose read fails
// takes back what it added, so the list is as it was (the caller reports the
// failure with the list's own text).
#include <QList>
#include <QString>

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "core/List_Import_Target.h"
#include "core/Recipient_List.h"

// What Num_Able_To_insert counts before its duplicate and exclusion tests,
// gathered for one import on the thread that reads the sheet; TOT_PROC and
// TOT take them when the import ends.
struct Admission_Counts {
    std::atomic<int> readable{0}; // cells that clean to some text
    std::atomic<int> valid{0};    // of them, numbers by the validity rule
};

// Reading thread: a cell cleaned and tested as Num_Able_To_insert cleans and
// tests it before its duplicate and exclusion tests; "" when it is no number.
QString Admit_Sheet_Number(const QString &cell, Admission_Counts &counts);

// A main window's recipient list. Its numbers come admitted by
// Admit_Sheet_Number; the window adds them through the rest of its admission.
class Main_List_Import {
public:
    // clearFirst: the user asked to clear the list first; it is cleared when
    // the first numbers arrive, so the list stays as it is while the sheet is
    // chosen and read, and comes back when the read fails or adds nothing.
    explicit Main_List_Import(List_Import_Target *window, bool clearFirst = false);

    List_Import_Target *Window() const { return m_window; }
    const std::shared_ptr<Admission_Counts> &Counts() const { return m_counts; }
    // The numbers at the top of the list, each with `message`.
    void Take_Numbers(const QStringList &numbers, const QString &message);
    // Pairs of (number, message).
    void Take_Pairs(const QStringList &pairs);
    // The read has ended: the counts join TOT_PROC and TOT; when the read
    // failed, every row this import added goes again. A list cleared first
    // comes back when no row of the import stays in it.
    void Finish(bool read);

private:
    void Clear_If_Asked();

    List_Import_Target *m_window;
    int m_before;
    bool m_clearFirst;
    bool m_cleared = false;
    RecipientList::Taken_Rows m_saved; // the rows cleared
    std::shared_ptr<Admission_Counts> m_counts = std::make_shared<Admission_Counts>();
};

enum class Sheet_Read;
// What a main window's user is told when an import into its list has ended:
// the window's load failure text when the sheet could not be read, the
// import summary when the sheet gave no row (`rows`) or nothing was added.
// A `note` on a read that succeeded follows the summary, or is told alone.
void Report_Main_List_Import(List_Import_Target *window, Sheet_Read result, qsizetype rows, const QString &note = QString());

// The sheet import dialog's target of a mode: "AND" and "GSM" the main
// windows' lists (with the composer's message), "EX" the exclusion wizard's
// numbers, "TEMP" the templates window.
class Sheet_Import_Target {
public:
    virtual ~Sheet_Import_Target() = default;
    // Non-null when the cells are to come admitted by Admit_Sheet_Number
    // with these counts (a main window's list); null: the cells as read.
    virtual std::shared_ptr<Admission_Counts> Counts() const { return nullptr; }
    // Main thread: the next cells of the ticked columns, in sheet order.
    virtual void Take(const QStringList &cells) = 0;
    // The read has ended; when it failed, what the import added goes again.
    virtual void Finish(bool read) = 0;

    // Null for an unknown mode or a target that is not there. clearFirst:
    // a main window's list is cleared first (Main_List_Import).
    static std::unique_ptr<Sheet_Import_Target> For_Mode(const QString &mode, bool clearFirst = false);

    // The targets of the windows other than the main windows ("EX", "TEMP"),
    // bound at start-up: each maker gives null while its window is not there.
    using Maker = std::function<std::unique_ptr<Sheet_Import_Target>()>;
    static void Bind_Mode(const QString &mode, Maker maker);
};
