#include "shell/Ombrix_Main_Wnd.h"

#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/ui/List_Count_Label.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "records/Exclusion_Files.h"
#include "shell/OmbrixAppDelegate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <exception>

namespace {

// Longest text the number field keeps; controlTextDidChange cuts anything beyond it.
constexpr int kNumberCap = 20;
// Longest message the composer keeps; Cap_Composer cuts anything beyond it.
constexpr int kComposerCap = 1600;

// Last stop for exceptions caught in the handlers below: Qt does not support exceptions passing
// through its event loop, so they are logged here and go no further.
void logFailure(const char *where, const std::exception &e)
{
    // Both values go into one arg call, so a "%1" or "%2" inside the exception text is not taken
    // for a placeholder.
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

} // namespace

// Delay lists ------------------------------------------------------------------

const QStringList &Delayed_Msg_Count_Items()
{
    // Delayed_Delivery_Chk picks its default by position in this list, so adding or moving entries
    // before index 6 changes that default.
    static const QStringList items{
        QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3"),   QStringLiteral("4"),
        QStringLiteral("5"),   QStringLiteral("10"),  QStringLiteral("15"),  QStringLiteral("20"),
        QStringLiteral("25"),  QStringLiteral("50"),  QStringLiteral("75"),  QStringLiteral("100"),
        QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300"),
        QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("1000")};
    return items;
}

const QStringList &Delayed_Time_Items()
{
    // The blanks matter: Delayed_Time_Text_To_Ms trims the ends, then reads the number from the
    // first two characters and the unit from the fourth, hence two blanks after a single digit.
    // Delayed_Delivery_Chk also picks its default from this list by position.
    static const QStringList items{
        QStringLiteral("5  Seconds"),  QStringLiteral("10 Seconds"),  QStringLiteral("15 Seconds"),
        QStringLiteral("20 Seconds"),  QStringLiteral("25 Seconds"),  QStringLiteral("30 Seconds"),
        QStringLiteral("35 Seconds"),  QStringLiteral("40 Seconds"),  QStringLiteral("45 Seconds"),
        QStringLiteral("50 Seconds"),  QStringLiteral("55 Seconds"),  QStringLiteral(" 1  Minute"),
        QStringLiteral(" 2  Minutes"), QStringLiteral(" 3  Minutes"), QStringLiteral(" 4  Minutes"),
        QStringLiteral(" 5  Minutes"), QStringLiteral(" 6  Minutes"), QStringLiteral(" 7  Minutes"),
        QStringLiteral(" 8  Minutes"), QStringLiteral(" 9  Minutes"), QStringLiteral("10 Minutes"),
        QStringLiteral("20 Minutes"),  QStringLiteral("30 Minutes"),  QStringLiteral("40 Minutes"),
        QStringLiteral("50 Minutes"),  QStringLiteral(" 1  Hour"),    QStringLiteral(" 2  Hours"),
        QStringLiteral(" 4  Hours"),   QStringLiteral(" 5  Hours"),   QStringLiteral(" 8  Hours"),
        QStringLiteral("10 Hours"),    QStringLiteral("12 Hours")};
    return items;
}

// Turns an entry of Delayed_Time_Items into milliseconds. " 2  Minutes" is trimmed to "2
// Minutes", the number part "2 " gives 2, the character at index 3 is M, and the result is 2 * 60
// * 1000 = 120000. Text that does not fit the pattern gives 0, as does the empty text of a combo
// with no choice made.
qint64 Delayed_Time_Text_To_Ms(const QString &text)
{
    const QString t = Trim_Str(text);
    // Guards at(3) below, which needs at least four characters.
    if (t.size() < 4)
        return 0;
    bool ok = false;
    const int n = Trim_Str(t.left(2)).toInt(&ok);
    if (!ok || n <= 0)
        return 0;
    // Only the capital first letter of the unit counts, so "Minute" and "Minutes" are read alike.
    switch (t.at(3).unicode()) {
    case u'S':
        return qint64(n) * 1000;
    case u'M':
        return qint64(n) * 60 * 1000;
    case u'H':
        return qint64(n) * 60 * 60 * 1000;
    default:
        return 0;
    }
}

// Construction -------------------------------------------------------------------
// (the controls are built in Ombrix_Main_Wnd_Build.cpp)

Ombrix_Main_Wnd::Ombrix_Main_Wnd(QWidget *parent) : QMainWindow(parent) {}

Ombrix_Main_Wnd::~Ombrix_Main_Wnd() = default;

// A null box counts as not ticked, and so does a partly checked one.
bool Ombrix_Main_Wnd::Is_On(const QCheckBox *box) { return box && box->checkState() == Qt::Checked; }

// Hands out a copy made under the lock, so the caller's text does not change when another thread
// sets a new one.
QString Ombrix_Main_Wnd::prev_composer_msg() const
{
    std::lock_guard<std::mutex> lock(m_accessorMutex);
    return m_prevComposerMsg;
}

void Ombrix_Main_Wnd::setPrev_composer_msg(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_accessorMutex);
    m_prevComposerMsg = text;
}

// Recipient list ------------------------------------------------------------------

void Ombrix_Main_Wnd::Reload_Table()
{
    // Refreshes the model first, then asks for a repaint of the visible rows.
    m_list->reloadData();
    m_table->viewport()->update();
}

// Adds one row and updates the count. It does not test validity, duplicates or exclusion, so the
// caller must have done that, and the caller also reloads the table. A number that is blank after
// trimming is ignored.
void Ombrix_Main_Wnd::Create_Num_Msg_List(const QString &number, const QString &message_val)
{
    try {
        QString n = Trim_Str(number);
        if (n.isEmpty())
            return;
        m_list->addAtTop(RecipientRow{std::move(n), message_val});
        Update_List_Count();
        // Remember the composer text the first rows took.
        if (!prev_composer_msg().isEmpty() || _messageEdit->document()->isEmpty())
            return;
        // Reached only while nothing is remembered yet and the composer holds text, so later rows
        // do not replace the first remembered message.
        setPrev_composer_msg(_messageEdit->toPlainText());
    } catch (const std::exception &e) {
        logFailure("Create_Num_Msg_List", e);
    }
}

namespace {

// The rows `count` numbers and their messages make (numberAt, messageAt).
template <typename NumberAt, typename MessageAt>
int insertAdmitted(Ombrix_Main_Wnd &w, qsizetype count, NumberAt numberAt, MessageAt messageAt)
{
    // Common loop of both Insert_Admitted_Rows forms. It tests duplicates and exclusion but not
    // the number format, which the caller must have settled. With skip-duplicates on and numbers
    // A, A, B, none of them listed yet, A and B are added, SKPD rises by 1 and the result is 2.
    RecipientList *list = w.nsListDataObject();
    const int before = list->count();
    try {
        // The boxes are read once, so one rule holds for the whole batch.
        const bool skip = Ombrix_Main_Wnd::Is_On(w._Skip_Duplicate_Chk);
        const bool exclude = Ombrix_Main_Wnd::Is_On(w._Exclusion_Chk);
        int skipped = 0, excluded = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const QString &n = numberAt(i);
            // Asks the live list, so a number repeated within the batch is caught as well as one
            // listed before. This test comes first: a number that is both a duplicate and excluded
            // counts as skipped only.
            if (skip && list->containsNumber(n)) {
                ++skipped;
                continue;
            }
            if (exclude && w.Check_Exclusion_Number(n)) {
                ++excluded;
                continue;
            }
            list->addAtTop(RecipientRow{n, messageAt(i)});
        }
        // The totals are raised after the loop; if an exception ends the loop early, this batch
        // adds nothing to them.
        SKPD += skipped;
        EXLD += excluded;
        // As each added row does: the composer text the first rows took is remembered.
        if (list->count() > before && w.prev_composer_msg().isEmpty() && !w._messageEdit->document()->isEmpty())
            w.setPrev_composer_msg(w._messageEdit->toPlainText());
    } catch (const std::exception &e) {
        logFailure("Create_Num_Msg_List", e);
    }
    // Stands outside the try block, so rows added before a failure still appear in the table and
    // the count.
    w.Reload_Table();
    w.Update_List_Count();
    // Counts the rows really added, which may be fewer than were passed in.
    return list->count() - before;
}

} // namespace

int Ombrix_Main_Wnd::Insert_Admitted_Rows(const QStringList &numbers, const QString &message)
{
    // The lambdas name a reference as return type; without it each call would return a copy of the
    // string.
    return insertAdmitted(
        *this, numbers.size(), [&](qsizetype i) -> const QString & { return numbers.at(i); },
        [&](qsizetype) -> const QString & { return message; });
}

// Same rules as the form above, but each row brings its own message.
int Ombrix_Main_Wnd::Insert_Admitted_Rows(const QList<RecipientRow> &rows)
{
    return insertAdmitted(
        *this, rows.size(), [&](qsizetype i) -> const QString & { return rows.at(i).Number; },
        [&](qsizetype i) -> const QString & { return rows.at(i).Message; });
}

// Adds one number to the exclusion rows in memory and shows it at once; no file is written here.
// The next Fill_Exclusion_Num_List clears it unless an applied list holds it too.
void Ombrix_Main_Wnd::Create_Exclusion_List(const QString &number)
{
    const QString n = Trim_Str(number);
    if (n.isEmpty())
        return;
    m_exclusions->append(ExclusionRow{n});
    m_exclusions->reloadData();
}

// Rebuilds the exclusion rows from the applied lists: the names come first, then the numbers in
// each name's file. With the box off it returns at once and leaves the present rows alone.
void Ombrix_Main_Wnd::Fill_Exclusion_Num_List()
{
    try {
        if (!Is_On(_Exclusion_Chk))
            return;
        // Old rows go before any reading, so numbers of a list no longer applied cannot linger if
        // a later step fails.
        m_exclusions->clear();
        m_exclusions->reloadData();
        Check_Path_And_Create_Files();
        // Only names that pass the list-name check name a file, and only a
        // file inside the Exclusion folder.
        const QStringList names = Read_Exclusion_Names(Applied_Exclusion_Path);
        for (const QString &name : names)
            Read_Exclusion_Numbers(Exclusion_List_File_Path(name), [this](QString &&number) {
                // Appends without refreshing the table; the single reloadData after the loop
                // covers all files.
                m_exclusions->append(ExclusionRow{std::move(number)});
                return true;
            });
        m_exclusions->reloadData();
    } catch (const std::exception &e) {
        logFailure("Fill_Exclusion_Num_List", e);
        // After a failure the numbers read so far stay in force, and the table is refreshed to
        // show exactly those.
        m_exclusions->reloadData();
    }
}

void Ombrix_Main_Wnd::Update_List_Count()
{
    // The label follows each call, but the table is reloaded here only when the count is exactly
    // 10. For other counts the caller has to call Reload_Table.
    const int n = m_list->count();
    _gsm_list_count->setCount(n);
    if (n == 10)
        Reload_Table();
}

// Returns true, after telling the user, when the field still holds a number not yet added, so the
// caller can stop. A blank field gives false and no message.
bool Ombrix_Main_Wnd::Add_Number_In_List_First()
{
    if (Trim_Str(_numberEdit->text()).isEmpty())
        return false;
    Show_MessageBox(QStringLiteral("Please insert entered number to the list."));
    _numberEdit->setFocus();
    return true;
}

void Ombrix_Main_Wnd::doubleClickInTable(QTableView *table)
{
    try {
        if (!table || !table->selectionModel())
            return;
        // A double click with Ctrl or Shift held can leave several rows selected, while the editor
        // takes just one, hence the count below.
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        if (rows.size() > 1) {
            Show_MessageBox(QStringLiteral("Please select only one record to update."));
            return;
        }
        OnGetSelected();
    } catch (const std::exception &e) {
        logFailure("doubleClickInTable", e);
    }
}

// Opens the editor for the first selected row of the recipient table and reloads the table
// afterwards, whether or not anything was changed. With no rows or no selection it does nothing.
void Ombrix_Main_Wnd::OnGetSelected()
{
    try {
        if (m_list->isEmpty() || !m_table->selectionModel())
            return;
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        const int index = rows.first().row();
        if (index < 0 || index >= m_list->count())
            return;
        Edit_One_Row(index);
        Reload_Table();
    } catch (const std::exception &e) {
        logFailure("OnGetSelected", e);
    }
}

// True when no row has a message, which includes an empty list. A message made of blanks counts as
// a message, since nothing is trimmed here.
bool Ombrix_Main_Wnd::Blank_Msg_Chk() const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->at(i).Message.isEmpty())
            return false;
    return true;
}

// Number admission ----------------------------------------------------------------

void Ombrix_Main_Wnd::Add_number_To_List()
{
    try {
        // All tests below work on the cleaned number, and that same form is stored, so the list is
        // compared in one notation.
        const QString cleaned = Clean_Number_Candidate(_numberEdit->text(), false);
        QString refusal;
        if (!Is_Admissible_Number(cleaned))
            refusal = QStringLiteral("Please enter a valid phone number.");
        else if (Is_On(_Skip_Duplicate_Chk) && Check_Duplicate_Number(cleaned))
            refusal = QStringLiteral("Entered number already exists.");
        else if (Is_On(_Exclusion_Chk) && Check_Exclusion_Number(cleaned))
            refusal = QStringLiteral("Entered number is in exclusion list.");
        // The first failing test decides the text shown: format, then duplicate, then exclusion.
        // The typed number stays in the field so that the user can correct it.
        if (!refusal.isEmpty()) {
            Show_MessageBox(refusal);
            _numberEdit->setFocus();
            return;
        }
        // The new row takes whatever the composer holds now; editing the composer later does not
        // change it.
        Create_Num_Msg_List(cleaned, _messageEdit->toPlainText());
        Reload_Table();
        _numberEdit->clear();
        _numberEdit->setFocus();
    } catch (const std::exception &e) {
        logFailure("Add_number_To_List", e);
    }
}

void Ombrix_Main_Wnd::Add_Number() { Add_number_To_List(); }

// Tests one candidate and returns its cleaned form, or an empty string when it is refused; nothing
// is inserted. With both boxes on, take five candidates: one with nothing left after cleaning, one
// inadmissible, one duplicate, one excluded, one good. TOT_PROC rises by 4, TOT by 3, SKPD and
// EXLD by 1 each, and one number comes back.
QString Ombrix_Main_Wnd::Num_Able_To_insert(const QString &candidate)
{
    try {
        const QString cleaned = Clean_Number_Candidate(candidate, false);
        if (cleaned.isEmpty())
            return QString();
        ++TOT_PROC;
        if (!Is_Admissible_Number(cleaned))
            return QString();
        // TOT counts every admissible number, including those refused below as duplicate or
        // excluded.
        ++TOT;
        if (Is_On(_Skip_Duplicate_Chk) && Check_Duplicate_Number(cleaned)) {
            ++SKPD;
            return QString();
        }
        if (Is_On(_Exclusion_Chk) && Check_Exclusion_Number(cleaned)) {
            ++EXLD;
            return QString();
        }
        return cleaned;
    } catch (const std::exception &e) {
        logFailure("Num_Able_To_insert", e);
        return QString();
    }
}

bool Ombrix_Main_Wnd::Check_Duplicate_Number(const QString &number) const
{
    return m_list->containsNumber(number);
}

// Looks only at the rows now in memory and does not ask whether the exclusion box is ticked;
// callers test the box first.
bool Ombrix_Main_Wnd::Check_Exclusion_Number(const QString &number) const
{
    return m_exclusions->containsNumber(number);
}

// Composer and options --------------------------------------------------------------

void Ombrix_Main_Wnd::controlTextDidChange(QObject *control)
{
    if (control != _numberEdit)
        return;
    const QString text = _numberEdit->text();
    // setText raises textChanged again and leads back here, but the cut text is within the cap, so
    // the second pass stops at this test. A pasted text of 25 characters ends up with 20.
    if (text.size() > kNumberCap)
        _numberEdit->setText(Cap_Str_To_Length(text, kNumberCap));
}

// Adds the number only when editing ended with movement code 16, the value the Return key
// connection passes. A blank field is ignored without a message.
void Ombrix_Main_Wnd::controlTextDidEndEditing(QObject *control, int textMovement)
{
    if (control != _numberEdit || textMovement != 16)
        return;
    if (Trim_Str(_numberEdit->text()).isEmpty())
        return;
    Add_number_To_List();
}

// Keeps the composer within kComposerCap and refreshes the character label. A text of 1650
// characters is cut to 1600 and the label shows "1600 Characters".
void Ombrix_Main_Wnd::Cap_Composer()
{
    // setPlainText below raises textChanged, which comes back here through textDidChange; the flag
    // ends that inner call at once.
    if (m_capping)
        return;
    try {
        // The document's character count holds one paragraph end more than
        // its plain text.
        int length = _messageEdit->document()->characterCount() - 1;
        // The full text is fetched only when it is too long, which spares a copy of the message at
        // each keystroke.
        if (length > kComposerCap) {
            const QString cut = Cap_Str_To_Length(_messageEdit->toPlainText(), kComposerCap);
            {
                // The lock covers just the assignment. std::mutex is not recursive, so it must be
                // released before setPlainText runs other handlers.
                std::lock_guard<std::mutex> lock(g_state_mutex);
                Message_IS = cut;
            }
            m_capping = true;
            _messageEdit->setPlainText(cut);
            // setPlainText puts the cursor at the start; moving it to the end lets the user go on
            // typing where the text was cut.
            _messageEdit->moveCursor(QTextCursor::End);
            m_capping = false;
            length = static_cast<int>(cut.size());
        }
        _Msg_char_count->setText(Long_SMS_Calculation(length, QString(), false));
    } catch (const std::exception &e) {
        // Without this reset, an exception during the cut would leave the flag set, and the cap
        // and the label would stop working for good.
        m_capping = false;
        logFailure("textDidChange", e);
    }
}

void Ombrix_Main_Wnd::textDidChange(QObject *view)
{
    if (view != _messageEdit)
        return;
    Cap_Composer();
}

// Only works out the label again. The count does not depend on the Unicode box, as
// Long_SMS_Calculation uses the length alone.
void Ombrix_Main_Wnd::Unicode_Chk() { Cap_Composer(); }

void Ombrix_Main_Wnd::Delayed_Delivery_Chk()
{
    if (Is_On(_Delayed_Delivry_Chk)) {
        _delayed_time_combo->setEnabled(true);
        _delayed_msg_count_combo->setEnabled(true);
        // Index 12 is " 2  Minutes" and index 6 below is "15", so ticking the box proposes a pause
        // of two minutes after 15 messages.
        _delayed_time_combo->setCurrentIndex(12);
        _delayed_msg_count_combo->setCurrentIndex(6);
    } else {
        _delayed_time_combo->setEnabled(false);
        _delayed_msg_count_combo->setEnabled(false);
        // No choice means an empty text, which Delayed_Time_Text_To_Ms turns into 0.
        _delayed_time_combo->setCurrentIndex(-1);
        _delayed_msg_count_combo->setCurrentIndex(-1);
    }
}

// Each tick reads the files afresh. Unticking leaves the rows in the table, but the admission
// tests then pass over them because they ask the box first.
void Ombrix_Main_Wnd::Exclusion_Chk()
{
    if (Is_On(_Exclusion_Chk))
        Fill_Exclusion_Num_List();
}

void Ombrix_Main_Wnd::Save_Templates_Chk() {}

// Uses the length alone and ignores the other two arguments: 160 gives "160 Characters".
QString Ombrix_Main_Wnd::Long_SMS_Calculation(int length, const QString &, bool) const
{
    return QStringLiteral("%1 Characters").arg(length);
}

void Ombrix_Main_Wnd::Show_Create_Modeless()
{
    // Qt widgets may be touched only on the main thread, so the work is handed over there and a
    // worker thread can call this method.
    platform::runOnMainThread(
        [this] {
            // The sheet notes the focused control before the number field,
            // which may be it, is disabled.
            plz_wait_Window->Begin_Sheet();
            _numberEdit->setEnabled(false);
            // Read-only rather than disabled, so the message can still be scrolled and copied
            // during the wait.
            _messageEdit->setReadOnly(true);
        },
        false);
}

void Ombrix_Main_Wnd::Hide_Destroy_Modeless()
{
    platform::runOnMainThread(
        [this] {
            // The fields are freed before the sheet ends, because a disabled field cannot take the
            // focus back.
            _numberEdit->setEnabled(true);
            _messageEdit->setReadOnly(false);
            plz_wait_Window->End_Sheet();
        },
        false);
}

// What the list dialogs use ----------------------------------------------------------

int Ombrix_Main_Wnd::Row_Count() const { return m_list->count(); }

// A row outside the list gives an empty string, so callers cannot tell it from an empty value and
// should compare with Row_Count where that matters.
QString Ombrix_Main_Wnd::Row_Number(int row) const
{
    return row >= 0 && row < m_list->count() ? m_list->at(row).Number : QString();
}

QString Ombrix_Main_Wnd::Row_Message(int row) const
{
    return row >= 0 && row < m_list->count() ? m_list->at(row).Message : QString();
}

// Replaces number and message together; a caller that changes one must pass the present value of
// the other.
void Ombrix_Main_Wnd::Replace_Row(int row, const QString &number, const QString &message)
{
    m_list->replaceAt(row, RecipientRow{number, message});
}

int Ombrix_Main_Wnd::Number_Count(const QString &number) const { return m_list->numberCount(number); }

QList<int> Ombrix_Main_Wnd::Selected_Rows() const { return Selected_Table_Rows(m_table); }

// Only the result 1 of the rule check counts as invalid; any other result is accepted.
bool Ombrix_Main_Wnd::Number_Invalid(const QString &number) const { return Check_Ph_Number_Rule(number, false) == 1; }

// Answers from the exclusion rows whether or not the box is ticked; Exclusion_On tells whether the
// answer should count.
bool Ombrix_Main_Wnd::Is_Excluded(const QString &number) const { return Check_Exclusion_Number(number); }

QString Ombrix_Main_Wnd::Composer_Text() const { return _messageEdit->toPlainText(); }

bool Ombrix_Main_Wnd::Skip_Duplicates_On() const { return Is_On(_Skip_Duplicate_Chk); }

bool Ombrix_Main_Wnd::Exclusion_On() const { return Is_On(_Exclusion_Chk); }

// Exit ---------------------------------------------------------------------------

void Ombrix_Main_Wnd::Exit_Btn()
{
    try {
        // Leaving is up to the application object; before that exists, or once the pointer is
        // null, the button does nothing.
        if (Main_App_wnd)
            Main_App_wnd->Exit_App();
    } catch (const std::exception &e) {
        logFailure("Exit_Btn", e);
    }
}

void Ombrix_Main_Wnd::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
}
