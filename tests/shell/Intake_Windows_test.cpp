// The list tools on the real main windows, offscreen, through the scripted UI.
#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "core/Ombrix_Links.h"
#include "core/Recipient_List_Export.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Intake_Loader.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/OmbrixAppDelegate.h"

#include "platform/Clock.h"
#include "support/Finder_Scripts.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"
#include "support/Run_Process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::TempDataFolder;

namespace {

// Each test gets both main windows, built on a temporary data folder and a scripted UI that
// records boxes, panels and opened links. The tests call the button handlers directly, then
// compare the rows, the recorded texts and the process-wide globals. Those globals outlive a
// single test, so a test that changes one must not rely on the next one starting from the default.
class IntakeWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        android = std::make_unique<OmbrixAppDelegate>();
        gsm = std::make_unique<Gsm_Ombrix_Wnd>();
        // A fatal assertion here skips the test body, but googletest still runs TearDown. Both
        // windows are made before it, so TearDown then finds them whichever way this call goes.
        ASSERT_TRUE(android->awakeFromNib());
        gsm->awakeFromNib();
        // 1 is the modem mode, the value GSM_Ph_Pressed stores; the Android choice stores 2.
        // TearDown puts back 0.
        gsm_and_none = 1;
    }
    void TearDown() override
    {
        // Loads must end before the windows they fill are destroyed. This is an EXPECT and not an
        // ASSERT, so the resets below run even when the wait fails.
        EXPECT_TRUE(Wait_For_Loads(20000));
        gsm.reset();
        android.reset();
        gsm_and_none = 0;
    }

    // Loads bytes as a file of that name through the load button.
    // A non-empty list gets `answer` ("YES", "NO", "Cancel") to the load question.
    void load(Ombrix_Main_Wnd &w, const QString &name, const QByteArray &bytes, const QString &answer = "NO")
    {
        // The script must be in place before Load_Number and live until the load is over. With an
        // empty list the question does not come and the script goes unused.
        ScriptedModal question("Load_Num_Info", [answer](QDialog &d) { pressButton(d, answer); });
        // Load_Number asks for the file while it runs, so the path has to be queued first.
        ui.queueOpenPath(tmp.writeFile("in/" + name, bytes));
        w.Load_Number();
        // The rows are there only once the load has ended, so callers may check the list straight
        // after this helper. A failed ASSERT leaves only the helper, not the test that called it.
        ASSERT_TRUE(Wait_For_Loads(20000));
    }
    // Gives the numbers from the top row down. New rows go in at the top, so after adding 1 and
    // then 2 this returns 2, 1.
    static QStringList numbers(const Ombrix_Main_Wnd &w)
    {
        QStringList out;
        for (int i = 0; i < w.nsListDataObject()->count(); ++i)
            out << w.nsListDataObject()->at(i).Number;
        return out;
    }
    static void addRows(Ombrix_Main_Wnd &w, const QStringList &numbersOldestFirst, const QString &msg = QString())
    {
        for (const QString &n : numbersOldestFirst)
            w.Create_Num_Msg_List(n, msg);
        // The table is refreshed once for the whole batch, not after each row.
        w.Reload_Table();
    }
    // Replaces the selection with the given rows, counted from 0 at the top, so row 0 is the
    // newest entry.
    static void select(Ombrix_Main_Wnd &w, std::initializer_list<int> rows)
    {
        auto *sel = w.idTableView()->selectionModel();
        sel->clearSelection();
        // The Rows flag extends the selection over all columns; selectedRows() reports a row only
        // when the whole of it is selected.
        for (int r : rows)
            sel->select(w.nsListDataObject()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The folder and the scripted UI are declared ahead of the windows, so they exist before the
    // windows are made and are destroyed after them.
    TempDataFolder tmp;
    ScriptedUi ui;
    std::unique_ptr<OmbrixAppDelegate> android;
    std::unique_ptr<Gsm_Ombrix_Wnd> gsm;
};

} // namespace

TEST_F(IntakeWindows, LoadsFilesIntoTheListWithTheComposerText)
{
    // The composer text is set before the load, because a loaded row takes its message from it.
    gsm->_messageEdit->setPlainText("Hello");
    load(*gsm, "three.txt", "+1 (234) 567-890\r\n{0123456789}\r\nabc\r\n");
    // Signs and blanks inside a number are dropped but a leading plus stays: "+1 (234) 567-890"
    // becomes +1234567890. "abc" is refused, yet it counts as processed, hence 3 in TOT_PROC and 2
    // in TOT.
    EXPECT_EQ(numbers(*gsm), (QStringList{"0123456789", "+1234567890"}));
    EXPECT_EQ(gsm->nsListDataObject()->at(0).Message, QStringLiteral("Hello"));
    EXPECT_EQ(TOT_PROC.load(), 3);
    EXPECT_EQ(TOT.load(), 2);
    EXPECT_TRUE(ui.informations().isEmpty());
    EXPECT_TRUE(gsm->_sent_btn->isEnabled());
    EXPECT_EQ(gsm->_gsm_list_count->text(), QStringLiteral("Total Numbers : 2"));

    // CSV through the same road: fields, quotes, any line end (appended with No).
    load(*gsm, "more.CSV", "111,a\n\"22 2\",b\r\n");
    // The quoted field "22 2" gives 222, and the fields a and b give no rows. The later file lands
    // above the earlier rows, and the upper-case extension is accepted.
    EXPECT_EQ(numbers(*gsm), (QStringList{"222", "111", "0123456789", "+1234567890"}));

    // RTF: formatting inside a number.
    load(*gsm, "list.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 +44 {\\b 7911} 123456\\par}");
    // The bold group splits the number into "+44 ", "7911" and " 123456"; the pieces must join
    // into one number, with nothing from the font table mixed in.
    EXPECT_EQ(numbers(*gsm).first(), QStringLiteral("+447911123456"));
    EXPECT_TRUE(ui.informations().isEmpty());
}

TEST_F(IntakeWindows, SummaryAndFailureTexts)
{
    load(*gsm, "onecol.csv", "abc\n+\n\n");
    // "abc" and the lone "+" make the 2 processed entries; the blank line is not counted. The
    // summary box appears because no number was admitted.
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(2, 0, 0, 0)});

    gsm->_Skip_Duplicate_Chk->setChecked(true);
    gsm->_Exclusion_Chk->setChecked(true);
    gsm->nsExclusionListDataObject()->append(ExclusionRow{"333"});
    ui.clear();
    load(*gsm, "dups.txt", "111\n111\n333\n");
    // The first 111 is added, the second is skipped as a duplicate and 333 is excluded. One
    // admitted number is enough to keep the summary box away.
    EXPECT_EQ(numbers(*gsm), QStringList{"111"});
    EXPECT_EQ(SKPD.load(), 1);
    EXPECT_EQ(EXLD.load(), 1);
    EXPECT_TRUE(ui.informations().isEmpty());
    // Everything skipped: the summary with the counters.
    load(*gsm, "again.txt", "111\n333\n");
    // The arguments are entries processed, entries skipped in all, duplicates among them and
    // exclusions among them. Here 111 is the duplicate and 333 the exclusion, so 2, 2, 1, 1.
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(2, 2, 1, 1)});

    // Three ways to fail: no bytes at all, binary content, and an .rtf name on content that is not
    // RTF. The length 6 is given because the data holds zero bytes, at which a plain C string
    // would end. "123" would be a good number in a text file, so the extension decides how the
    // bytes are read.
    for (const auto &[name, bytes] : std::vector<std::pair<QString, QByteArray>>{
             {"empty.txt", QByteArray()}, {"bin.txt", QByteArray("\x89PNG\0\0", 6)}, {"bad.rtf", "123"}}) {
        ui.clear();
        load(*gsm, name, bytes);
        EXPECT_EQ(ui.informations(), QStringList{"\n" + Load_Failure_Text()}) << name.toStdString();
        // A failed load must leave the earlier row in place and the send button usable.
        EXPECT_EQ(numbers(*gsm), QStringList{"111"});
        EXPECT_TRUE(gsm->_sent_btn->isEnabled());
    }
}

TEST_F(IntakeWindows, LoadQuestionAnswersAndClearFirstOnlyOnceRead)
{
    addRows(*gsm, {"1", "2"});
    // What the list must read after each attempt that brings in nothing: rows added as 1, 2 stand
    // as 2, 1.
    const QStringList two{"2", "1"};
    // Cancel: no panel.
    {
        ScriptedModal s("Load_Num_Info", [](QDialog &d) { pressButton(d, "Cancel"); });
        gsm->Load_Number();
    }
    // The question comes before the file panel, so Cancel has to end the operation with no panel
    // recorded.
    EXPECT_TRUE(ui.panelTypes().isEmpty());
    EXPECT_EQ(numbers(*gsm), two);

    // Yes, then the panel cancelled: the list stays.
    {
        ScriptedModal s("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
        gsm->Load_Number();
    }
    // No path was queued, so the panel opens, records its file types and returns as cancelled. YES
    // alone must not empty the list.
    EXPECT_EQ(ui.panelTypes(), QStringList{"txt,TXT,rtf,RTF,csv,CSV,xlsx,XLSX"});
    EXPECT_EQ(numbers(*gsm), two);

    // Yes, then a file that fails: the list stays.
    load(*gsm, "empty.txt", "", "YES");
    EXPECT_EQ(numbers(*gsm), two);

    // Yes, then a file that reads but admits no number: the old rows come
    // back (with their duplicate index), and the summary says why.
    ui.clear();
    load(*gsm, "letters.txt", "abc\n12a\n", "YES");
    // "12a" is refused as a whole and not cut down to 12, so the file yields no number.
    EXPECT_EQ(numbers(*gsm), two);
    // Rows put back without their index would look right in the table, but a later load could add
    // 1 a second time.
    EXPECT_TRUE(gsm->Check_Duplicate_Number("1"));
    EXPECT_EQ(gsm->_gsm_list_count->text(), QStringLiteral("Total Numbers : 2"));
    ASSERT_EQ(ui.informations().size(), 1);
    EXPECT_TRUE(ui.informations()[0].contains("No contacts have been imported")) << ui.informations()[0].toStdString();

    // Yes and a good file: only its rows; No: appended.
    load(*gsm, "new.txt", "7\n8\n", "YES");
    EXPECT_EQ(numbers(*gsm), (QStringList{"8", "7"}));
    load(*gsm, "more.txt", "9\n", "NO");
    EXPECT_EQ(numbers(*gsm), (QStringList{"9", "8", "7"}));

    // A typed number not yet added stops the button.
    ui.clear();
    // The list is not empty here and no script answers the load question, so the check for a typed
    // number has to come before both the question and the panel.
    gsm->_numberEdit->setText("555");
    gsm->Load_Number();
    EXPECT_EQ(ui.informations(), QStringList{"\nPlease insert entered number to the list."});
    EXPECT_TRUE(ui.panelTypes().isEmpty());
}

TEST_F(IntakeWindows, ExportsTxtBytesAndXlsxRows)
{
    int openBoxRuns = 0;
    // This script stays alive for the whole test and counts its runs, so each export below can be
    // checked for showing the box or not.
    ScriptedModal openBox("Open_Export_Log", [&](QDialog &d) {
        ++openBoxRuns;
        pressButton(d, "CancelPressed");
    });
    ui.clear();
    gsm->Export_Btn();
    EXPECT_EQ(ui.informations(), QStringList{"\nPhone numbers-Messages list is empty."});
    // The empty list is reported before a save panel is opened.
    EXPECT_TRUE(ui.panelTypes().isEmpty());

    gsm->Create_Num_Msg_List("345", "");
    gsm->Create_Num_Msg_List("+12", "Hi\nthere");
    // Only the last extension picks the format: the name contains ".csv" but ends in ".txt", so
    // text is written. The file already exists with "old" in it, which the export must replace
    // completely.
    const QString txt = tmp.root() + "/list.csv.txt";
    tmp.writeFile("list.csv.txt", "old");
    ui.queueSavePath(txt);
    gsm->Export_Btn();
    // Rows are written from the top down, so +12, added last, comes first. Each row is its number,
    // its message and a line end; the empty message of 345 leaves a blank line.
    EXPECT_EQ(TempDataFolder::readFile(txt), Txt_Export_Banner() + "+12\nHi\nthere\n345\n\n");
    EXPECT_EQ(Export_File_Path, txt);
    EXPECT_EQ(openBoxRuns, 1);

    // The XLSX choice: the workbook (N + 1 rows, titles first; the writer
    // stores 345 as a number cell by its own rule), read back by openpyxl,
    // and the open-the-file box after it. A broken export fails here.
    const QString staged = qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx";
    // The template comes from the build folder and goes into this test's own resources before the
    // export runs. QFile::copy does not overwrite, so a file already there would fail the
    // assertion.
    ASSERT_TRUE(QFile::copy(staged, tmp.resources() + "/Template.xlsx")) << staged.toStdString();
    const QString xlsx = tmp.root() + "/list.xlsx";
    ui.clear();
    ui.queueSavePath(xlsx);
    gsm->Export_Btn();
    EXPECT_EQ(Export_File_Path, xlsx);
    EXPECT_TRUE(ui.informations().isEmpty()) << ui.informations().value(0).toStdString();
    EXPECT_EQ(openBoxRuns, 2);
    ASSERT_TRUE(QFileInfo(xlsx).isFile());
    const testsupport::Process_Result py = testsupport::openpyxlRows(xlsx);
    ASSERT_TRUE(py.finished);
    EXPECT_EQ(py.exitCode, 0) << py.err.toStdString();
    // The output is a Python list, so the line break in the message shows as a backslash and n.
    // +12 stays text with its plus, while 345 comes back as a number without quotes.
    EXPECT_EQ(QString::fromUtf8(py.out).trimmed(),
              QStringLiteral("[['Number', 'Message'], ['+12', 'Hi\\nthere'], [345, '']]"));

    // A failed write says so.
    ui.clear();
    // The folder "missing" was not created, so the file cannot be opened for writing.
    ui.queueSavePath(tmp.root() + "/missing/list.txt");
    const int runsBefore = openBoxRuns;
    gsm->Export_Btn();
    EXPECT_EQ(ui.informations(), QStringList{"\nError in file accessing."});
    EXPECT_EQ(openBoxRuns, runsBefore); // no open-the-file box after a failure
}

TEST_F(IntakeWindows, ClearSelectedClearAllAndReset)
{
    addRows(*gsm, {"1", "2", "3", "4", "5"});
    gsm->Clear_Sel_Btn();
    // With rows present but none selected, the button only asks for a selection.
    EXPECT_EQ(ui.informations(), QStringList{"\nPlease select at least one record from the phone numbers-messages list to continue."});
    select(*gsm, {0, 2, 4});
    gsm->Clear_Sel_Btn();
    // The rows stand as 5, 4, 3, 2, 1, so rows 0, 2 and 4 are the numbers 5, 3 and 1. Removing
    // several rows must not shift the later ones out from under their indexes; 4 and 2 remain.
    EXPECT_EQ(numbers(*gsm), (QStringList{"4", "2"}));
    EXPECT_EQ(gsm->idTableView()->selectionModel()->selectedRows().size(), 1);
    // After a removal the top row is selected, so one row is always ready while the list still has
    // any.
    EXPECT_EQ(gsm->idTableView()->selectionModel()->selectedRows().first().row(), 0);
    select(*gsm, {0, 1});
    gsm->Clear_Sel_Btn();
    EXPECT_TRUE(numbers(*gsm).isEmpty());
    EXPECT_EQ(gsm->_gsm_list_count->text(), QStringLiteral("Total Numbers : 0"));

    ui.clear();
    gsm->Clear_All_Btn();
    EXPECT_EQ(ui.informations(), QStringList{"\nPhone numbers-Messages list is empty."});
    // The empty list is reported without asking for confirmation first.
    EXPECT_TRUE(ui.questions().isEmpty());
    addRows(*gsm, {"1", "2"});
    ui.queueAnswer(false);
    gsm->Clear_All_Btn();
    // A queued false stands for No, which must leave both rows.
    EXPECT_EQ(numbers(*gsm).size(), 2);
    ui.queueAnswer(true);
    gsm->Clear_All_Btn();
    EXPECT_TRUE(numbers(*gsm).isEmpty());

    // Reset: every effect on the window, nothing on the other one.
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(gsm.get()), static_cast<Ombrix_Main_Wnd *>(android.get())}) {
        // Every setting is moved away from the value a reset gives it, on both windows. A reset
        // that misses a field, or one that reaches the other window, then shows in the checks
        // below.
        addRows(*w, {"1"});
        w->_numberEdit->setText("12");
        w->_messageEdit->setPlainText("msg");
        w->setPrev_composer_msg("msg");
        w->_Msg_TypeComboBox->setCurrentIndex(0);
        for (QCheckBox *b : {w->_Delayed_Delivry_Chk, w->_Exclusion_Chk, w->_Save_Sent_Item_Chk, w->_Save_Templates_Chk,
                             w->_Skip_Duplicate_Chk, w->_Unicode_SMS_Chk})
            b->setChecked(true);
        w->_delayed_time_combo->setEnabled(true);
        w->_delayed_time_combo->setCurrentIndex(3);
        w->nsExclusionListDataObject()->append(ExclusionRow{"9"});
    }
    android->_single_shot_mode_rd->setChecked(true);
    android->_obo_CLSC_mode_rd->setChecked(true);
    // An Android reset stores 1 here, so starting from 0 shows which window's reset changed it.
    AND_SMS_sending_mode = 0;

    ui.queueAnswer(false);
    gsm->Reset_Btn();
    EXPECT_EQ(numbers(*gsm).size(), 1);
    // Answering No must leave the fields alone as well as the list.
    EXPECT_EQ(gsm->_numberEdit->text(), QStringLiteral("12"));

    ui.queueAnswer(true);
    gsm->Reset_Btn();
    EXPECT_TRUE(numbers(*gsm).isEmpty());
    EXPECT_TRUE(gsm->_numberEdit->text().isEmpty());
    EXPECT_TRUE(gsm->_messageEdit->toPlainText().isEmpty());
    EXPECT_TRUE(gsm->prev_composer_msg().isEmpty());
    EXPECT_EQ(gsm->_Msg_char_count->text(), QStringLiteral("0 Characters"));
    // The reset goes back to the second entry, not the first; the loop above chose index 0 to make
    // that visible.
    EXPECT_EQ(gsm->_Msg_TypeComboBox->currentIndex(), 1);
    for (QCheckBox *b : {gsm->_Delayed_Delivry_Chk, gsm->_Exclusion_Chk, gsm->_Save_Sent_Item_Chk, gsm->_Save_Templates_Chk,
                         gsm->_Skip_Duplicate_Chk, gsm->_Unicode_SMS_Chk})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(gsm->_delayed_time_combo->isEnabled());
    // -1 means that no delay is chosen, which goes with the combo being disabled.
    EXPECT_EQ(gsm->_delayed_time_combo->currentIndex(), -1);
    EXPECT_EQ(gsm->nsExclusionListDataObject()->count(), 1); // left alone
    EXPECT_EQ(AND_SMS_sending_mode.load(), 0);               // the Android window was not reset
    EXPECT_EQ(numbers(*android).size(), 1);
    EXPECT_TRUE(android->_Unicode_SMS_Chk->isChecked());

    ui.queueAnswer(true);
    android->Reset_Btn();
    EXPECT_TRUE(numbers(*android).isEmpty());
    // The Android reset has to bring the stored mode and the radio buttons back together: 1 goes
    // with one-by-one and its standard variant.
    EXPECT_EQ(AND_SMS_sending_mode.load(), 1);
    EXPECT_TRUE(android->_one_by_one_mode_rd->isChecked());
    EXPECT_FALSE(android->_single_shot_mode_rd->isChecked());
    EXPECT_TRUE(android->_obo_STD_mode_rd->isChecked());
    EXPECT_FALSE(android->_obo_CLSC_mode_rd->isChecked());
    EXPECT_TRUE(android->_Delayed_Delivry_Chk->isEnabled());
}

TEST_F(IntakeWindows, ManualAddAndEditorOnTheWindow)
{
    addRows(*gsm, {"1"});
    gsm->_messageEdit->setPlainText("Hi");
    {
        ScriptedModal q("Load_Num_Info", [](QDialog &d) { pressButton(d, "Cancel"); });
        // The script fails the test if the dialog opens at all, since Cancel in the question must
        // stop before it.
        ScriptedModal m("Manually_Add_Num", [](QDialog &) { FAIL() << "no dialog after Cancel"; });
        gsm->Manually_Add_Btn();
        EXPECT_EQ(m.runs(), 0);
    }
    {
        // Yes, then the dialog cancelled: the old rows stay.
        ScriptedModal q("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
        ScriptedModal m("Manually_Add_Num", [](QDialog &d) { pressButton(d, "Cancel"); });
        gsm->Manually_Add_Btn();
    }
    // Answering YES to the question removes nothing by itself; the old rows go only when new ones
    // replace them.
    EXPECT_EQ(numbers(*gsm), QStringList{"1"});
    {
        // Yes, then OK with no valid number: the old rows stay too.
        ui.clear();
        ScriptedModal q("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
        ScriptedModal m("Manually_Add_Num", [](QDialog &d) {
            d.findChild<QPlainTextEdit *>("_numberEdit")->setPlainText("abc");
            pressButton(d, "OK");
        });
        gsm->Manually_Add_Btn();
        // The summary is the one box expected for "abc". It is cleared here so that later checks
        // start from an empty record.
        EXPECT_EQ(ui.informations().size(), 1) << "the summary";
        ui.clear();
    }
    EXPECT_EQ(numbers(*gsm), QStringList{"1"});
    {
        ScriptedModal q("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
        ScriptedModal m("Manually_Add_Num", [](QDialog &d) {
            // Line breaks and tabs separate entries, but a blank inside a number does not. The
            // text gives +1234, 567 and the refused abc; the empty line adds nothing.
            d.findChild<QPlainTextEdit *>("_numberEdit")->setPlainText("+1 234\n\n567\tabc");
            pressButton(d, "OK");
        });
        gsm->Manually_Add_Btn();
    }
    // The entries are added in the order typed, each at the top, so 567 ends above +1234 and the
    // old row 1 stays below.
    EXPECT_EQ(numbers(*gsm), (QStringList{"567", "+1234", "1"}));
    EXPECT_EQ(gsm->nsListDataObject()->at(0).Message, QStringLiteral("Hi"));
    EXPECT_TRUE(ui.informations().isEmpty());

    // All refused: the dialog ends with 1 and the button shows the summary.
    gsm->_Skip_Duplicate_Chk->setChecked(true);
    {
        ScriptedModal q("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
        ScriptedModal m("Manually_Add_Num", [](QDialog &d) {
            d.findChild<QPlainTextEdit *>("_numberEdit")->setPlainText("567\nxyz");
            pressButton(d, "OK");
        });
        gsm->Manually_Add_Btn();
    }
    // Of the 2 entries, 567 is skipped as a duplicate and xyz is refused. A refused entry counts
    // only as processed, so the skipped total is 1.
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(2, 1, 1, 0)});

    // The editor on a double-clicked row.
    {
        ScriptedModal e("Update_Num_SMS", [](QDialog &d) {
            // The row already holds +1234 and this text comes down to the same number. Duplicate
            // skipping is still on, and the row must still accept its own number along with the
            // new message.
            d.findChild<QLineEdit *>("m_num_str")->setText("+1 (234)");
            d.findChild<QPlainTextEdit *>("m_msg_str")->setPlainText("edited");
            pressButton(d, "OK");
        });
        // Row 1 is the second from the top of 567, +1234, 1.
        gsm->Edit_One_Row(1);
    }
    EXPECT_EQ(gsm->nsListDataObject()->at(1).Number, QStringLiteral("+1234"));
    EXPECT_EQ(gsm->nsListDataObject()->at(1).Message, QStringLiteral("edited"));
}

TEST_F(IntakeWindows, FillButtonRemembersTheComposerOnlyAfterAFill)
{
    ui.clear();
    gsm->Fill_Msg_Btn();
    // The empty list is reported ahead of the empty composer, although both are true here.
    EXPECT_EQ(ui.informations(), QStringList{"\nPhone numbers-Messages list is empty."});
    addRows(*gsm, {"1", "2"});
    ui.clear();
    gsm->Fill_Msg_Btn();
    EXPECT_EQ(ui.informations(), QStringList{"\nPlease enter some text message."});

    gsm->_messageEdit->setPlainText("Fill me");
    // A value unlike the composer text, so the check after Cancel can tell an untouched memory
    // from a rewritten one.
    gsm->setPrev_composer_msg("before");
    {
        ScriptedModal s("Fill_Msg_In_List", [](QDialog &d) { pressButton(d, "Cancel"); });
        gsm->Fill_Msg_Btn();
    }
    EXPECT_EQ(gsm->prev_composer_msg(), QStringLiteral("before"));
    // The answer is queued first because Fill_Msg_Btn returns only when the dialog is over.
    ui.queueAnswer(true);
    {
        ScriptedModal s("Fill_Msg_In_List", [](QDialog &d) { pressButton(d, "OK"); });
        gsm->Fill_Msg_Btn();
    }
    EXPECT_EQ(gsm->prev_composer_msg(), QStringLiteral("Fill me"));
    EXPECT_EQ(gsm->nsListDataObject()->at(0).Message, QStringLiteral("Fill me"));
    EXPECT_EQ(gsm->nsListDataObject()->at(1).Message, QStringLiteral("Fill me"));
}

TEST_F(IntakeWindows, DeviceTickersThreeStates)
{
    // Ports accepted by a device search, as the device list publishes them.
    auto publish = [](const QString &name, const QStringList &ports) {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = name;
        sel_port_bsd_str = ports.isEmpty() ? QString() : ports.last();
        port_val_str_array = ports;
    };
    publish("", {});
    Intake_Clear_Device_Selection(gsm.get());
    Intake_Show_Modem_Search_Outcome(gsm.get());
    EXPECT_EQ(gsm->_Device_Name_Ticker->text(), QStringLiteral("No USB Modem is selected."));
    // The hint shows only while no device is selected: it is visible here and hidden once a port
    // is published.
    EXPECT_FALSE(gsm->_NO_Device_Ticker->isHidden());
    EXPECT_EQ(gsm->_cb_ports_ComboBox->count(), 0);

    publish("ttyUSB0", {"/dev/ttyUSB0"});
    Intake_Show_Modem_Search_Outcome(gsm.get());
    // A single port is shown by its name and gets no "All Device" entry, so the combo holds
    // exactly one item.
    EXPECT_EQ(gsm->_Device_Name_Ticker->text(), QStringLiteral("ttyUSB0"));
    EXPECT_TRUE(gsm->_NO_Device_Ticker->isHidden());
    EXPECT_EQ(gsm->_cb_ports_ComboBox->count(), 1);
    EXPECT_EQ(gsm->_cb_ports_ComboBox->currentIndex(), 0);

    publish("ttyUSB2", {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"});
    Intake_Show_Modem_Search_Outcome(gsm.get());
    EXPECT_EQ(gsm->_Device_Name_Ticker->text(), QStringLiteral("3 USB Modem selected."));
    // With several ports an "All Device" entry is added and chosen, so 3 ports make 4 items.
    EXPECT_EQ(gsm->_cb_ports_ComboBox->count(), 4);
    EXPECT_EQ(gsm->_cb_ports_ComboBox->currentText(), QStringLiteral("All Device"));
    // The shared array grows by the same entry. After this call its size is no longer the number
    // of ports: 3 were published and it holds 4.
    EXPECT_EQ(port_val_str_array.size(), 4);
    EXPECT_TRUE(gsm->_Device_Name_Ticker->font().underline());

    // The Android search: Cancel changes nothing; Continue runs the finder,
    // which finds no phone here; port_val_str_array is left alone.
    {
        ScriptedModal c("Connection_Info", [](QDialog &d) { pressButton(d, "Cancel"); });
        android->Search_All_Modem();
    }
    EXPECT_EQ(sel_port_name_str, QStringLiteral("ttyUSB2"));
    // Back returns to the device-type chooser and starts no search.
    ui.clear();
    {
        ScriptedModal c("Connection_Info", [](QDialog &d) { pressButton(d, "Back"); });
        android->Search_All_Modem();
    }
    EXPECT_EQ(sel_port_name_str, QStringLiteral("ttyUSB2"));
    EXPECT_TRUE(ui.informations().isEmpty()) << "the phone finder did not run";
    ASSERT_NE(Mobile_Sel_Wnd::defaultInstance(), nullptr);
    EXPECT_TRUE(Mobile_Sel_Wnd::defaultInstance()->isVisible());
    // defaultInstance() is shared and outlives this test, so it must not stay visible for the
    // tests that follow.
    Mobile_Sel_Wnd::defaultInstance()->hide();
    {
        // The changed clock and the finder script last only to the end of this block.
        platform::ClockScale fast(0.001);
        testsupport::Finder_Goes_Back finder;
        ScriptedModal c("Connection_Info", [](QDialog &d) { pressButton(d, "Continue"); });
        android->Search_All_Modem();
    }
    EXPECT_EQ(android->_Device_Name_Ticker->text(), QStringLiteral("No USB Modem is selected."));
    EXPECT_FALSE(android->_NO_Device_Ticker->isHidden());
    EXPECT_EQ(android->_cb_ports_ComboBox->count(), 0);
    // The 4 entries left from the modem part show that the Android search did not write to the
    // array.
    EXPECT_EQ(port_val_str_array.size(), 4);

    ui.clear();
    android->Open_Sel_Dev_Details_Window();
    EXPECT_EQ(ui.informations(), QStringList{"\nEither USB Modem is not connected properly or No USB Modem is selected.\n\n"
                                             "Please use USB Modem Connection Wizard for finding device or establishing connection."});
    ui.clear();
    // The ticker still reads "3 USB Modem selected.", so it is set back by hand to reach the
    // message for no selection.
    Set_Ticker_Title(gsm.get(), "No USB Modem is selected.");
    gsm->Open_Sel_Dev_Details_Window();
    EXPECT_EQ(ui.informations(), QStringList{"\nNo USB Modem is selected.\n\nPlease use USB Modem Connection Wizard for "
                                             "finding device or establishing connection."});
    // The port globals outlive the test, so they are emptied for the next one.
    publish("", {});
}

TEST_F(IntakeWindows, ModeChooserSwitchesModes)
{
    Mobile_Sel_Wnd chooser;
    chooser.Show_Chooser();
    // The Android window, shown for the first time, takes the modem window's
    // place, moved as far as it must to stay whole on the screen.
    const QRect avail = gsm->screen()->availableGeometry();
    android->hide();
    android->resize(300, 200);
    // 100 pixels from the right edge is too little room for a window at least 300 wide, so the
    // Android window has to be moved left to fit.
    gsm->move(avail.right() - 100, avail.top() + 30);
    gsm->show();
    // Android, Cancel in the connection steps: mode 2, the chooser ends, the selection stays.
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = "ttyUSB0";
    }
    // Starts as true so that the check below also fails when the script never runs.
    bool chooserShownDuringSteps = true;
    {
        ScriptedModal c("Connection_Info", [&](QDialog &d) {
            // Read while the steps are open, because after the call the chooser is hidden anyway
            // and the moment of hiding could not be told.
            chooserShownDuringSteps = chooser.isVisible();
            pressButton(d, "Cancel");
        });
        chooser.Andropid_Ph_Pressed();
    }
    // Ordered out as soon as the mode is chosen.
    EXPECT_FALSE(chooserShownDuringSteps);
    {
        // Where it was asked to stand, moved only as far as the size it
        // shows at (its layout's, not the 300 x 200 it was resized to) needs.
        const QRect shown = android->frameGeometry();
        const QPoint wanted(avail.right() - 100, avail.top() + 30);
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 799 a
        // window 500 wide can start at 300 at most, so a wanted 699 becomes 300. The inner max
        // keeps the upper bound from falling below the lower one when the window is larger than
        // the screen, which std::clamp does not allow.
        const QPoint at(std::clamp(wanted.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - shown.width())),
                        std::clamp(wanted.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - shown.height())));
        // Makes sure the position was worked out from the real size; with the old width of 300 the
        // window would hang over the edge.
        EXPECT_GT(shown.width(), 300);
        EXPECT_EQ(shown.topLeft(), at);
    }
    EXPECT_FALSE(gsm->isVisible());
    EXPECT_EQ(gsm_and_none.load(), 2);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(sel_port_name_str, QStringLiteral("ttyUSB0"));

    // Back: the chooser comes back to choose again.
    {
        ScriptedModal c("Connection_Info", [](QDialog &d) { pressButton(d, "Back"); });
        chooser.Andropid_Ph_Pressed();
    }
    EXPECT_TRUE(chooser.isVisible());

    // Continue: the finder finds no phone here and is left for the device
    // type, so the chooser stays to choose again.
    {
        platform::ClockScale fast(0.001);
        testsupport::Finder_Goes_Back finder;
        ScriptedModal c("Connection_Info", [](QDialog &d) { pressButton(d, "Continue"); });
        chooser.Andropid_Ph_Pressed();
    }
    EXPECT_TRUE(chooser.isVisible());
    // Unlike Cancel, a search that finds nothing clears the earlier ttyUSB0 selection.
    EXPECT_TRUE(sel_port_name_str.isEmpty());
    EXPECT_EQ(android->_Device_Name_Ticker->text(), QStringLiteral("No USB Modem is selected."));

    // Modem choice: mode 1, the chooser out of sight; Cancel leaves the mode as it is.
    gsm->connection_info_Window = nullptr;
    chooser.GSM_Ph_Pressed();
    EXPECT_TRUE(gsm->isVisible());
    EXPECT_EQ(gsm_and_none.load(), 1);
    EXPECT_FALSE(chooser.isVisible());
    chooser.Show_Chooser();
    chooser.CancelPressed();
    EXPECT_EQ(gsm_and_none.load(), 1);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_F(IntakeWindows, LinkOperationsOpenTheConfiguredTargets)
{
    android->Open_Website_1();
    android->Open_Website_2();
    android->Open_Video_Help();
    android->Open_Support_Mail();
    ASSERT_EQ(ui.opened().size(), 4);
    EXPECT_EQ(ui.opened()[0], QString::fromLatin1(Ombrix_Links::Maker_Site));
    EXPECT_EQ(ui.opened()[1], QString::fromLatin1(Ombrix_Links::Brand_Site));
    EXPECT_EQ(ui.opened()[2], QString::fromLatin1(Ombrix_Links::How_To_Connect_Page));
    EXPECT_TRUE(ui.opened()[3].startsWith("mailto:"));
    // A blank in the subject or body has to be percent-encoded, as a raw one is not valid in a
    // URL.
    EXPECT_FALSE(ui.opened()[3].contains(u' '));
    android->Copy_URL();
    // Checked before Copy_Email runs, because the second copy replaces the clipboard text.
    EXPECT_EQ(ui.clipboardText(), QString::fromLatin1(Ombrix_Links::Brand_Site));
    android->Copy_Email();
    EXPECT_EQ(ui.clipboardText(), QString::fromLatin1(Ombrix_Links::Support_Address));
    EXPECT_EQ(ui.informations(), (QStringList{"\nText copied successfully.", "\nText copied successfully."}));

    // Help from either window: the missing-file box, one OK.
    gsm->Help_Btn();
    EXPECT_EQ(ui.informations().last(), QStringLiteral("\nHelp file does not exist!"));
}
