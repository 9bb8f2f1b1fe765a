// The exclusion wizard on the started application, opened from the modem
// window's button and driven by scripts through its screens: new and
// existing lists, back, rename, delete, apply, cancel with unsaved changes,
// hostile name files, failed writes, the numbers screen and its editor.
#include "core/Globals.h"
#include "core/Recipient_List.h"
#include "platform/Clock.h"
#include "records/ui/Exclusion_Wizard.h"
#include "sheet_import/ui/Import_Excel.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "core/Batch_Load.h"
#include "shell/Main_Windows_Fixture.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"
#include "support/Run_Process.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest finds this overload by the argument's type, so it must be in the global namespace,
// where QString is. Failed comparisons then print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::TempDataFolder;

namespace {

// The questions are compared whole, with the leading line feed and the wording of the wizard. A
// change of text there needs the same change here.
const QString kSure = "\nAre you sure you want to continue";
const QString kUnsavedNumbers =
    "\nYou have made changes in exclusion number list that have not been saved yet.\n\nDo you want to save the changes?";
const QString kUnsavedApplied = "\nYou have made changes in 'Exclude when sending SMS' list that have not been saved "
                                "yet.\n\nDo you want to save the changes?";
const QString kDelete = "\nAre you sure you want delete the selected available list?";
const QString kImportedNothing = "\nEither file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
                                 "Numbers are skipped because of duplicate number already exists in exclusion list.";

// The information boxes put a line feed before their text, and this adds it to the expected one.
QString box(const QString &text) { return "\n" + text; }

// Starts the application for each test through its base class and opens the wizard by the modem
// window's button. Tests prepare files with put, drive the wizard in run, and compare files again
// after it has closed. Questions are answered from a queue in the order they are asked, so the
// number and order of queued answers are part of each test.
class ExclusionWizardTest : public MainWindowsTest {
protected:
    void SetUp() override
    {
        MainWindowsTest::SetUp();
        // Mode 1 is the modem window. The base set-up goes first because the wizard checked below
        // belongs to the application it starts.
        gsm_and_none = 1;
        ASSERT_EQ(Exclusion_Wizard::defaultInstance(), &app->exclusionWizard);
        ASSERT_EQ(Exclusion_wnd, &app->exclusionWizard);
    }
    void TearDown() override
    {
        // Loads may still be running when a test ends. They have to finish before the base class
        // takes the application down.
        EXPECT_TRUE(Wait_For_Loads(20000));
        MainWindowsTest::TearDown();
    }

    // Opens the wizard with the main window's button; the script runs while
    // it is open and should end it (a wizard left open takes Cancel).
    void run(const std::function<void(Exclusion_Wizard &)> &script)
    {
        // The script is called while the dialog is open, inside the click below. The cast relies
        // on the name given here matching the dialog's class.
        ScriptedModal s("Exclusion_Wizard", [&](QDialog &d) { script(static_cast<Exclusion_Wizard &>(d)); });
        gsm()._View_Exclusion_btn->click();
        // The click returns after the wizard has closed, so by then the script has run. Zero runs
        // would mean that none of the checks inside it took place.
        EXPECT_EQ(s.runs(), 1) << "the wizard opened";
        EXPECT_FALSE(app->exclusionWizard.isVisible());
    }
    QString data(const QString &rel) const { return tmp.appSupport() + "/OMBRIX_DATA/" + rel; }
    QString list(const QString &name) const { return data("Exclusion/" + name + ".QOVA"); }
    QByteArray file(const QString &rel) const { return TempDataFolder::readFile(data(rel)); }
    void put(const QString &rel, const QByteArray &bytes) const
    {
        // Opening a file creates it but not its folder, so the folder has to be there already. A
        // failed ASSERT leaves this helper, not the test that called it.
        QFile f(data(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << rel.toStdString();
        f.write(bytes);
    }
    static void click(Exclusion_Wizard &w, const char *name) { ASSERT_TRUE(pressButton(w, name)) << name; }
    static void select(QTableView *t, std::initializer_list<int> rows)
    {
        // Clearing first makes the given rows the whole selection. Further rows are then added one
        // by one, as the Select flag keeps what is already chosen.
        t->selectionModel()->clearSelection();
        for (int r : rows)
            t->selectionModel()->select(t->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static void waitLoad(Exclusion_Wizard &w)
    {
        // Loads end through the event loop, so events are served while waiting. Reading the
        // numbers before this point could show a table that is not filled yet.
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.Numbers_Loading(); })) << "the load ended";
    }
    static QStringList numbers(const Exclusion_Wizard &w)
    {
        // Reads the table's data and not its cells, so the order is the one in which the numbers
        // would be saved.
        QStringList out;
        for (int i = 0; i < w.m_ex_num_list_Data->count(); ++i)
            out << w.m_ex_num_list_Data->at(i).Number;
        return out;
    }
    static QStringList rows(const ExclusionList *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->at(i).Number;
        return out;
    }
    static bool onListsScreen(const Exclusion_Wizard &w)
    {
        // A screen is told by which widgets show and by its message text, since the three screens
        // share one dialog. Widgets of the other screens must be hidden as well.
        return w.m_exclusion_list->isVisible() && w.m_addnew_btn->isVisible() && !w.m_ex_num_list->isVisible() &&
               !w.m_ex_list_name_edit->isVisible() && w.m_st_msg->text() == Exclusion_Wizard::message_info1;
    }
    static bool onNameScreen(const Exclusion_Wizard &w)
    {
        // Next has to be enabled as well as visible here, because a refused name keeps the user on
        // this screen to try again.
        return w.m_ex_list_name_edit->isVisible() && w.m_next_btn->isVisible() && w.m_next_btn->isEnabled() &&
               !w.m_finish_btn->isVisible() && !w.m_exclusion_list->isVisible() && !w.m_ex_num_list->isVisible() &&
               w.m_st_msg->text() == Exclusion_Wizard::message_info2;
    }
    static bool onNumbersScreen(const Exclusion_Wizard &w)
    {
        return w.m_ex_num_list->isVisible() && w.m_finish_btn->isVisible() && w.m_back_btn->isVisible() &&
               w.m_cancel2_btn->isVisible() && !w.m_next_btn->isVisible() && !w.m_ex_list_name_edit->isVisible() &&
               !w.m_st_msg_gp_box->isVisible() && !w.m_exclusion_list->isVisible();
    }
    // Types into the number field and ends with Return, as the keyboard would.
    static void type(Exclusion_Wizard &w, const QString &number)
    {
        // The signal is sent directly, so the field needs no keyboard focus. setText still obeys
        // the field's length limit.
        w.m_loadnum_edit->setText(number);
        emit w.m_loadnum_edit->returnPressed();
    }
    void newList(Exclusion_Wizard &w, const QString &name)
    {
        // Makes no check of where it ends up: a refused name stays on the name screen, and some
        // tests use it for just that.
        click(w, "m_addnew_btn");
        w.m_ex_list_name_edit->setText(name);
        click(w, "m_next_btn");
    }

    // The first list of both tables cannot be opened: Update on the
    // available lists and a double click on the applied ones each say so,
    // and the wizard stays on the lists screen.
    void expectFirstListNotOpened(Exclusion_Wizard &w)
    {
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        // Checked straight after the click with no wait, so from the available table the refusal
        // has to come at once. The double click below is given time for a load to end.
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        EXPECT_TRUE(onListsScreen(w));
        ui.clear();
        select(w.m_applied_axclusion_list, {0});
        w.doubleClickInTable(w.m_applied_axclusion_list);
        waitLoad(w);
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        EXPECT_TRUE(onListsScreen(w));
    }

    // A member and not a local, so the scale is in force before SetUp runs and until TearDown is
    // over.
    platform::ClockScale fast{0.001};
};

} // namespace

TEST_F(ExclusionWizardTest, NewListFromItsNameToItsFiles)
{
    run([&](Exclusion_Wizard &w) {
        EXPECT_TRUE(onListsScreen(w));
        EXPECT_FALSE(w.m_finish_btn->isVisible());
        click(w, "m_addnew_btn");
        EXPECT_TRUE(onNameScreen(w));
        // add_count follows the steps of a new list: 1 on the name screen, 2 on the numbers
        // screen, and 0 again back on the lists.
        EXPECT_EQ(w.add_count, 1);

        // Refused names keep the name screen, each with its message.
        const struct {
            // ExListIndex is refused because a list of that name would use the index's own file,
            // Exclusion/ExListIndex.QOVA. Slash, colon, tab and the accented letter cannot be part
            // of a name either.
            QString name, message;
        } refused[] = {{"", "Please enter exclusion list name."},
                       {"   ", "Please enter exclusion list name."},
                       {"ExListIndex", "Please enter the another name."},
                       {"a/b", "Please enter a valid name."},
                       {"x:y", "Please enter a valid name."},
                       {"tab\there", "Please enter a valid name."},
                       {QString::fromUtf8("Caf\u00e9"), "Please enter a valid name."}};
        for (const auto &c : refused) {
            // The messages collect in a list, so they are cleared before each case to compare with
            // exactly one.
            ui.clear();
            w.m_ex_list_name_edit->setText(c.name);
            click(w, "m_next_btn");
            EXPECT_EQ(ui.informations(), QStringList{box(c.message)}) << c.name.toStdString();
            EXPECT_TRUE(onNameScreen(w));
        }
        w.m_ex_list_name_edit->setText(QString(60, 'n'));
        // The field itself holds 50 characters at most, so no message about the length is needed.
        EXPECT_EQ(w.m_ex_list_name_edit->text(), QString(50, 'n'));

        ui.clear();
        w.m_ex_list_name_edit->setText("  Staff  ");
        click(w, "m_next_btn");
        EXPECT_TRUE(ui.informations().isEmpty());
        EXPECT_TRUE(onNumbersScreen(w));
        EXPECT_EQ(w.add_count, 2);
        // The blanks around "  Staff  " are gone from here on, so the list's name and its file
        // name carry none.
        EXPECT_EQ(w.m_st_curr_use_ex_list->text(), "Staff");
        // back_flag marks numbers that are not saved yet. A new list without numbers has none, so
        // leaving it asks nothing.
        EXPECT_FALSE(w.back_flag);

        // Typed numbers: cleaned, "+" only first, at least one digit, no repeat.
        type(w, "+44 (7911) 123-456");
        EXPECT_TRUE(w.m_loadnum_edit->text().isEmpty());
        // Brackets, blank and dot are taken out before the check, which makes 07700900123 of this
        // text.
        w.m_loadnum_edit->setText("[0770] 090.0123");
        click(w, "m_add_num_btn");
        EXPECT_EQ(numbers(w), (QStringList{"+447911123456", "07700900123"}));
        EXPECT_TRUE(w.back_flag);
        // A plus sign is allowed at the front only, and at least one digit must remain after
        // cleaning. Braces are refused in typed text, although the file import further down
        // accepts them.
        for (const QString bad : {"+44+12", "12a", "{123}", "+", "-", "()"}) {
            ui.clear();
            type(w, bad);
            EXPECT_EQ(ui.informations(), QStringList{box("Please enter a valid phone number.")}) << bad.toStdString();
            EXPECT_EQ(w.m_loadnum_edit->text(), bad) << "the text stays";
        }
        ui.clear();
        type(w, "+447911123456");
        EXPECT_EQ(ui.informations(), QStringList{box("Entered number already exists.")});
        EXPECT_EQ(w.m_loadnum_edit->text(), "+447911123456");
        // The field stops at 20 characters, so 25 nines become 20 before the rule for numbers sees
        // them.
        w.m_loadnum_edit->setText(QString(25, '9'));
        EXPECT_EQ(w.m_loadnum_edit->text(), QString(20, '9'));
        ui.clear();
        type(w, "   ");
        EXPECT_TRUE(ui.informations().isEmpty()) << "Return in a blank field does nothing";
        EXPECT_EQ(w.m_st_num_count->text(), "Total Numbers : 2");

        // Finish answered No keeps the screen and writes nothing.
        ui.clear();
        // Answers are queued before the click because the question is asked and answered inside
        // it.
        ui.queueAnswer(false);
        click(w, "m_finish_btn");
        EXPECT_TRUE(onNumbersScreen(w));
        EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "");
        EXPECT_FALSE(QFileInfo::exists(list("Staff")));

        ui.queueAnswer(true);
        click(w, "m_finish_btn");
        EXPECT_TRUE(onListsScreen(w));
        // The new list shows up in the available table once its files are written, and the numbers
        // screen is emptied for the next use.
        EXPECT_EQ(w.m_exclusion_list_Data->names(), QStringList{"Staff"});
        EXPECT_TRUE(numbers(w).isEmpty());
        EXPECT_FALSE(w.back_flag);
        EXPECT_EQ(ui.questions(), (QStringList{kSure, kSure}));

        // The same name again is taken.
        ui.clear();
        // The name is compared with the available lists at Next, before any number can be entered
        // for it.
        newList(w, "Staff");
        EXPECT_EQ(ui.informations(), QStringList{box("Entered exclusion list name already exists.")});
        click(w, "m_cancel2_btn");
    });
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "Staff\n");
    // The numbers are stored in their cleaned form, one to a line, in the order they were typed.
    EXPECT_EQ(TempDataFolder::readFile(list("Staff")), "+447911123456\n07700900123\n");
}

TEST_F(ExclusionWizardTest, ExistingListIsSavedRenamedAndOpenedWithoutItsFile)
{
    put("Exclusion/ExListIndex.QOVA", "A\nB\n");
    put("AppExclusion.QOVA", "A\n");
    // CR LF line ends, a blank line and a padded number in one file. Loading gives 111 and 222,
    // and the later save writes them with plain line feeds.
    put("Exclusion/A.QOVA", "111\r\n\r\n 222 \n");
    run([&](Exclusion_Wizard &w) {
        EXPECT_EQ(w.m_exclusion_list_Data->names(), (QStringList{"A", "B"}));
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), QStringList{"A"});
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        waitLoad(w);
        EXPECT_TRUE(onNumbersScreen(w));
        // update_count is the counterpart of add_count for a list that already exists. It stands
        // at 3 on the numbers screen and returns to 0 on the lists.
        EXPECT_EQ(w.update_count, 3);
        EXPECT_EQ(w.m_st_curr_use_ex_list->text(), "A");
        EXPECT_EQ(numbers(w), (QStringList{"111", "222"}));
        EXPECT_EQ(w.m_st_num_count->text(), "Total Numbers : 2");
        EXPECT_FALSE(w.back_flag);
        type(w, "333");
        ui.queueAnswer(true);
        click(w, "m_finish_btn");
        // Finishing an existing list saves its numbers and leaves the rename field out of it, so
        // both name files keep their contents.
        EXPECT_TRUE(onListsScreen(w));
    });
    EXPECT_EQ(TempDataFolder::readFile(list("A")), "111\n222\n333\n");
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "A\nB\n") << "an empty rename field changes no name file";
    EXPECT_EQ(file("AppExclusion.QOVA"), "A\n");

    ui.clear();
    run([&](Exclusion_Wizard &w) {
        select(w.m_exclusion_list, {0});
        // A double click on an available list opens it just as the Update button does.
        w.doubleClickInTable(w.m_exclusion_list);
        waitLoad(w);
        ASSERT_TRUE(onNumbersScreen(w));
        w.m_ex_list_name_edit_2->setText("B");
        click(w, "m_update_list_name_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Entered exclusion list name already exists.")});
        // The name is trimmed before it is compared, so " A " is the current name and the rename
        // ends before the question.
        w.m_ex_list_name_edit_2->setText(" A ");
        click(w, "m_update_list_name_btn"); // its own name: nothing, not even a question
        EXPECT_TRUE(ui.questions().isEmpty());
        w.m_ex_list_name_edit_2->setText("  C  ");
        ui.queueAnswer(true);
        click(w, "m_update_list_name_btn");
        EXPECT_EQ(w.m_st_curr_use_ex_list->text(), "C");
        EXPECT_EQ(w.m_ex_list_name_edit->text(), "C");
        EXPECT_TRUE(w.m_ex_list_name_edit_2->text().isEmpty());
        // The new name takes the old one's place in both tables, so the order of the lists stays
        // as it was.
        EXPECT_EQ(w.m_exclusion_list_Data->names(), (QStringList{"C", "B"}));
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), QStringList{"C"});
        click(w, "m_back_btn"); // no change of numbers: straight back
        EXPECT_TRUE(onListsScreen(w));

        // From the available table a list without its file gets an empty one.
        select(w.m_exclusion_list, {1});
        click(w, "m_update_btn");
        waitLoad(w);
        EXPECT_TRUE(onNumbersScreen(w));
        EXPECT_TRUE(numbers(w).isEmpty());
        EXPECT_TRUE(QFileInfo(list("B")).isFile());
        click(w, "m_back_btn");

        // From the applied table nothing is created; a rename then has no
        // file to move and changes nothing.
        QFile::remove(list("C"));
        select(w.m_applied_axclusion_list, {0});
        w.doubleClickInTable(w.m_applied_axclusion_list);
        waitLoad(w);
        EXPECT_TRUE(onNumbersScreen(w));
        // Opening from the applied table shows an empty list and must leave the disk as it is,
        // unlike opening from the available table above.
        EXPECT_FALSE(QFileInfo::exists(list("C")));
        ui.clear();
        w.m_ex_list_name_edit_2->setText("D");
        ui.queueAnswer(true);
        click(w, "m_update_list_name_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        // The file has to be moved before the names change. With no file to move, the label, both
        // tables and the name files stay with "C".
        EXPECT_EQ(w.m_st_curr_use_ex_list->text(), "C");
        EXPECT_EQ(w.m_exclusion_list_Data->names(), (QStringList{"C", "B"}));
        click(w, "m_back_btn");
        click(w, "m_cancel_btn");
    });
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "C\nB\n");
    EXPECT_EQ(file("AppExclusion.QOVA"), "C\n");
    EXPECT_FALSE(QFileInfo::exists(list("A")));
    // Neither the old name nor the failed rename may leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(list("D")));
}

TEST_F(ExclusionWizardTest, BackFromEachScreen)
{
    run([&](Exclusion_Wizard &w) {
        click(w, "m_addnew_btn");
        click(w, "m_back_btn");
        EXPECT_TRUE(onListsScreen(w));
        // Leaving the name screen gives up the new list, so its step counter starts from 0 again.
        EXPECT_EQ(w.add_count, 0);

        // Without changes: back to the name, which is kept; Next again.
        newList(w, "N");
        click(w, "m_back_btn");
        EXPECT_TRUE(onNameScreen(w));
        // Back from the numbers goes one step for a new list, to its name. The name is kept so
        // that it can be corrected.
        EXPECT_EQ(w.m_ex_list_name_edit->text(), "N");
        click(w, "m_next_btn");
        EXPECT_TRUE(onNumbersScreen(w));

        // With changes: No stays; Yes then No at the confirmation shows the
        // name screen with the changes still unsaved.
        type(w, "1");
        ui.queueAnswer(false);
        click(w, "m_back_btn");
        EXPECT_TRUE(onNumbersScreen(w));
        // Two answers because Back asks twice: whether to save, and then whether to go on. Yes
        // followed by No saves nothing.
        ui.queueAnswer(true);
        ui.queueAnswer(false);
        click(w, "m_back_btn");
        EXPECT_TRUE(onNameScreen(w));
        // The flag stays set on the name screen, so the wizard still counts the typed number as
        // unsaved until Next empties the table.
        EXPECT_TRUE(w.back_flag);
        click(w, "m_next_btn");
        EXPECT_TRUE(numbers(w).isEmpty()) << "Next starts the numbers anew";

        // Yes and Yes saves and shows the lists.
        type(w, "2");
        // Both questions answered Yes save the list as Finish would, and that leads to the lists
        // and not to the name screen.
        ui.queueAnswer(true);
        ui.queueAnswer(true);
        click(w, "m_back_btn");
        EXPECT_TRUE(onListsScreen(w));
        EXPECT_EQ(w.add_count, 0);
        EXPECT_EQ(w.m_exclusion_list_Data->names(), QStringList{"N"});

        // An existing list: Yes then No drops the changes and shows the lists.
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        waitLoad(w);
        type(w, "3");
        // The same two answers as for the new list above, but an existing list has no name screen
        // to return to. The change is dropped and the flag cleared.
        ui.queueAnswer(true);
        ui.queueAnswer(false);
        click(w, "m_back_btn");
        EXPECT_TRUE(onListsScreen(w));
        EXPECT_FALSE(w.back_flag);
        EXPECT_EQ(w.update_count, 0);
        click(w, "m_cancel_btn");
    });
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "N\n");
    EXPECT_EQ(TempDataFolder::readFile(list("N")), "2\n");
    // Seven questions in the order of the four Back clicks: one for the first No, then two for
    // each of the others. Back clicks without changes add none.
    EXPECT_EQ(ui.questions(), (QStringList{kUnsavedNumbers, kUnsavedNumbers, kSure, kUnsavedNumbers, kSure,
                                           kUnsavedNumbers, kSure}));
}

TEST_F(ExclusionWizardTest, CancelAsksAboutEveryUnsavedChangeBeforeDroppingAny)
{
    put("Exclusion/ExListIndex.QOVA", "A\n");
    put("Exclusion/A.QOVA", "777\n");
    // With the box checked, the modem window uses the applied lists, so the reload after saving
    // can be seen in its rows at the end.
    gsm()._Exclusion_Chk->setChecked(true);
    // Numbers answered No: the applied lists are still asked about.
    run([&](Exclusion_Wizard &w) {
        select(w.m_exclusion_list, {0});
        click(w, "m_addlist_btn");
        // Moving a list changes only the tables and sets this flag. The applied lists have their
        // own unsaved state beside back_flag.
        EXPECT_TRUE(w.update_app_ex);
        newList(w, "N");
        type(w, "5");
        // One No for the numbers and one for the applied lists. The first No must not close the
        // wizard before the second question has been asked.
        ui.queueAnswer(false);
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
    EXPECT_EQ(ui.questions(), (QStringList{kUnsavedNumbers, kUnsavedApplied}));
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "A\n");
    EXPECT_EQ(file("AppExclusion.QOVA"), "");
    EXPECT_FALSE(QFileInfo::exists(list("N")));

    // The next opening shows the files, on the lists screen; Yes to both saves both.
    ui.clear();
    run([&](Exclusion_Wizard &w) {
        EXPECT_TRUE(onListsScreen(w));
        // The wizard is one object used again for every opening, so the list moved and dropped
        // last time must not still be in its table.
        EXPECT_TRUE(w.m_applied_axclusion_list_Data->names().isEmpty());
        select(w.m_exclusion_list, {0});
        click(w, "m_addlist_btn");
        newList(w, "N");
        type(w, "5");
        // Three answers: save the numbers, go on with that, and save the applied lists, the last
        // of which asks no second question.
        for (int i = 0; i < 3; ++i)
            ui.queueAnswer(true);
        click(w, "m_cancel2_btn");
    });
    EXPECT_EQ(ui.questions(), (QStringList{kUnsavedNumbers, kSure, kUnsavedApplied}));
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "A\nN\n");
    EXPECT_EQ(TempDataFolder::readFile(list("N")), "5\n");
    EXPECT_EQ(file("AppExclusion.QOVA"), "A\n");
    // List N was saved but not applied, so its number 5 is not among the modem window's rows.
    EXPECT_EQ(rows(gsm().nsExclusionListDataObject()), QStringList{"777"}) << "the modem window reloaded";
}

TEST_F(ExclusionWizardTest, MovingListsBetweenTheTables)
{
    put("Exclusion/ExListIndex.QOVA", "A\nB\nC\n");
    put("AppExclusion.QOVA", "B\n");
    put("Exclusion/A.QOVA", "111\n");
    put("Exclusion/C.QOVA", "333\n");
    gsm()._Exclusion_Chk->setChecked(true);
    run([&](Exclusion_Wizard &w) {
        auto expectBox = [&](const char *button, const QString &text) {
            // Earlier messages are cleared so that the click has to produce exactly the one
            // expected.
            ui.clear();
            click(w, button);
            EXPECT_EQ(ui.informations(), QStringList{box(text)}) << button;
        };
        expectBox("m_addlist_btn", "Please select a record from the available list to continue.");
        select(w.m_exclusion_list, {0, 1});
        ui.clear();
        click(w, "m_addlist_btn"); // B is applied already: A alone is added, silently
        EXPECT_TRUE(ui.informations().isEmpty());
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), (QStringList{"B", "A"}));
        // B alone is selected and already applied. With nothing left to add, the click explains
        // itself, unlike the mixed selection before.
        select(w.m_exclusion_list, {1});
        expectBox("m_addlist_btn", "Selected list is already in use.");
        click(w, "m_addAll_list_btn");
        // Add all puts in what is missing at the end and leaves the order of the others: B and A
        // stay, C follows.
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), (QStringList{"B", "A", "C"}));
        expectBox("m_addAll_list_btn", "All available lists are already in use.");
        w.m_applied_axclusion_list->selectionModel()->clearSelection();
        expectBox("m_dellist_btn", "Please select a record from Exclude when sending SMS list to continue.");
        select(w.m_applied_axclusion_list, {0});
        click(w, "m_dellist_btn");
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), (QStringList{"A", "C"}));
        // A row stays selected after the removal, so the next click on Remove has something to
        // work on.
        EXPECT_EQ(w.m_applied_axclusion_list->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(file("AppExclusion.QOVA"), "B\n") << "moves write nothing";

        // In Android mode the Android window reloads, the modem window is not told.
        gsm_and_none = 2;
        android()._Exclusion_Chk->setChecked(true);
        ui.queueAnswer(true);
        click(w, "m_saveapplied_btn");
        EXPECT_EQ(file("AppExclusion.QOVA"), "A\nC\n");
        EXPECT_FALSE(w.update_app_ex);
        EXPECT_EQ(rows(android().nsExclusionListDataObject()), (QStringList{"111", "333"}));
        // The modem window keeps its old, empty rows even though the file has changed. It reloads
        // on the next save, made in mode 1.
        EXPECT_TRUE(rows(gsm().nsExclusionListDataObject()).isEmpty());
        gsm_and_none = 1;
        ui.queueAnswer(true);
        click(w, "m_saveapplied_btn");
        EXPECT_EQ(rows(gsm().nsExclusionListDataObject()), (QStringList{"111", "333"}));

        ui.clear();
        click(w, "m_delall_list_btn"); // asks nothing
        EXPECT_TRUE(ui.questions().isEmpty());
        // Emptying the table writes nothing yet. The unsaved state makes Cancel ask, and the Yes
        // queued below stores the empty list.
        EXPECT_TRUE(w.m_applied_axclusion_list_Data->names().isEmpty());
        expectBox("m_dellist_btn", "Exclude when sending SMS list is empty.");
        expectBox("m_delall_list_btn", "Exclude when sending SMS list is empty.");
        ui.queueAnswer(true);
        click(w, "m_cancel_btn");
        EXPECT_EQ(ui.questions(), QStringList{kUnsavedApplied});
    });
    EXPECT_EQ(file("AppExclusion.QOVA"), "");
    EXPECT_TRUE(rows(gsm().nsExclusionListDataObject()).isEmpty());
}

TEST_F(ExclusionWizardTest, DeleteRewritesTheNameFilesAndLeavesFoldersAlone)
{
    put("Exclusion/ExListIndex.QOVA", "A\nB\nC\nD\n");
    put("AppExclusion.QOVA", "A\nB\n");
    put("Exclusion/A.QOVA", "111\n");
    put("Exclusion/B.QOVA", "222\n");
    // A folder with the name that list D's file would have. Deleting D may take the name out of
    // the index but must leave the folder and its contents.
    QDir().mkpath(list("D"));
    put("Exclusion/D.QOVA/keep.txt", "keep");
    gsm()._Exclusion_Chk->click();
    EXPECT_EQ(rows(gsm().nsExclusionListDataObject()), (QStringList{"111", "222"}));
    run([&](Exclusion_Wizard &w) {
        ui.clear();
        click(w, "m_delete_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Please select a record from the available list to continue.")});
        // A has a file and D a folder, and both go in one delete. No leaves the four rows, Yes
        // leaves B and C.
        select(w.m_exclusion_list, {0, 3});
        ui.queueAnswer(false);
        click(w, "m_delete_btn");
        EXPECT_EQ(w.m_exclusion_list_Data->count(), 4);
        ui.queueAnswer(true);
        click(w, "m_delete_btn");
        EXPECT_EQ(w.m_exclusion_list_Data->names(), (QStringList{"B", "C"}));
        // The delete also takes A out of the applied lists and stores that at once, which is why
        // the modem window drops 111 without a separate save.
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), QStringList{"B"});
        EXPECT_EQ(rows(gsm().nsExclusionListDataObject()), QStringList{"222"}) << "the deleted list's numbers went";

        // A list moved but not saved is stored by the next delete.
        select(w.m_exclusion_list, {1});
        click(w, "m_addlist_btn");
        select(w.m_exclusion_list, {0});
        // At this point the applied table holds B and the unsaved C. Deleting B writes what is
        // left, so C reaches the file and the flag is cleared.
        ui.queueAnswer(true);
        click(w, "m_delete_btn");
        EXPECT_FALSE(w.update_app_ex);
        click(w, "m_cancel_btn");
    });
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "C\n");
    EXPECT_EQ(file("AppExclusion.QOVA"), "C\n");
    EXPECT_FALSE(QFileInfo::exists(list("A")));
    EXPECT_FALSE(QFileInfo::exists(list("B")));
    EXPECT_EQ(file("Exclusion/D.QOVA/keep.txt"), "keep") << "a folder is never deleted";
    // Three deletes were asked about, the first of them answered No. The applied lists were stored
    // by the delete, so closing has no question left.
    EXPECT_EQ(ui.questions(), (QStringList{kDelete, kDelete, kDelete})) << "Cancel had nothing to ask";
}

TEST_F(ExclusionWizardTest, HostileNameFilesTouchNothingOutsideTheExclusionFolder)
{
    // Lines that would name files outside the folder, or the index itself.
    const QByteArray hostile = "../../x\n../victim\nExListIndex\n\n \x01\n..\\evil\nGood\nBad\xFF\n/tmp/abs\nlast";
    // The same lines go into both files because each is read on its own and has to apply the same
    // rule to names.
    put("Exclusion/ExListIndex.QOVA", hostile);
    put("AppExclusion.QOVA", hostile);
    put("x.QOVA", "999\n");
    put("victim.QOVA", "999\n");
    put("Exclusion/Good.QOVA", "123\n");
    put("Exclusion/last.QOVA", "456\n");
    // Seen from the Exclusion folder, "../../x" leads to this file and "../victim" to the one in
    // the data folder. Both exist, so reading or deleting through those names would show.
    const QString outsideX = tmp.appSupport() + "/x.QOVA";
    {
        QFile f(outsideX);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("999\n");
    }
    // Everything outside the Exclusion folder but the applied-lists file,
    // which a delete rewrites.
    auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        QDirIterator it(tmp.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            // The filter leaves out what the delete is meant to change. Whatever else is under the
            // temporary root must stay the same, byte for byte.
            if (!p.startsWith(data("Exclusion/")) && p != data("AppExclusion.QOVA"))
                files.insert(p, TempDataFolder::readFile(p));
        }
        return files;
    };
    // Taken after the last file has been prepared, so a later difference comes from the
    // application.
    const auto before = snapshot();

    gsm()._Exclusion_Chk->click(); // on: the applied lists are read
    // Good and last give their numbers. The 999 of the files outside the folder must not appear,
    // though the name file has lines leading to them.
    EXPECT_EQ(rows(gsm().nsExclusionListDataObject()), (QStringList{"123", "456"}));
    run([&](Exclusion_Wizard &w) {
        // Three of the lines remain. The invalid byte becomes the replacement character, and the
        // last line counts without a line feed.
        const QStringList listed{"Good", QString("Bad") + QChar(0xFFFD), "last"};
        EXPECT_EQ(w.m_exclusion_list_Data->names(), listed);
        EXPECT_EQ(w.m_applied_axclusion_list_Data->names(), listed);
        // Selecting all rows makes the delete run over each name that came through the reading,
        // including the one without a file.
        w.m_exclusion_list->selectAll();
        ui.queueAnswer(true);
        click(w, "m_delete_btn");
        EXPECT_EQ(w.m_exclusion_list_Data->count(), 0);
        click(w, "m_cancel_btn");
    });
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(TempDataFolder::readFile(outsideX), "999\n");
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "");
    EXPECT_EQ(file("AppExclusion.QOVA"), "");
    EXPECT_FALSE(QFileInfo::exists(list("Good")));
    EXPECT_FALSE(QFileInfo::exists(list("last")));
    EXPECT_TRUE(rows(gsm().nsExclusionListDataObject()).isEmpty());
}

TEST_F(ExclusionWizardTest, FailedWritesReportAndLoseNothing)
{
    // A folder where the new list's file would go: the save fails.
    QDir().mkpath(list("N"));
    run([&](Exclusion_Wizard &w) {
        newList(w, "N");
        type(w, "1");
        ui.clear();
        ui.queueAnswer(true);
        click(w, "m_finish_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        EXPECT_TRUE(onNumbersScreen(w));
        // After a failed save the typed number is still in the table and the screen has not
        // changed, so the user can try again.
        EXPECT_EQ(numbers(w), QStringList{"1"});
        EXPECT_TRUE(w.m_exclusion_list_Data->names().isEmpty()) << "no row for a list that was not written";
        // Cancel with Yes to saving: the save fails again and the wizard stays.
        ui.queueAnswer(true);
        ui.queueAnswer(true);
        click(w, "m_cancel2_btn");
        // The wizard closes only after the saving that was asked for has worked. Closing here
        // would lose the number.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(numbers(w), QStringList{"1"});
        // One No is enough: the applied lists are unchanged, so Cancel asks about the numbers
        // alone.
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
    EXPECT_EQ(file("Exclusion/ExListIndex.QOVA"), "");

    // The index cannot take the name: the number file written for it goes again.
    QDir().rmdir(list("N"));
    QFile::remove(data("Exclusion/ExListIndex.QOVA"));
    // Now the index is the folder. The list's own file can be written, and the failure comes at
    // the second step, adding the name.
    QDir().mkpath(data("Exclusion/ExListIndex.QOVA"));
    put("AppExclusion.QOVA", "A\n");
    ui.clear();
    run([&](Exclusion_Wizard &w) {
        newList(w, "M");
        type(w, "2");
        ui.queueAnswer(true);
        click(w, "m_finish_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        EXPECT_TRUE(onNumbersScreen(w));
        // A number file whose name is not in the index would belong to no list, so the failed save
        // has to take it away again.
        EXPECT_FALSE(QFileInfo::exists(list("M")));
        // Storing the applied lists fails too: the change stays unsaved.
        ui.queueAnswer(true);  // save the numbers?
        ui.queueAnswer(false); // are you sure? No: back to the name
        click(w, "m_back_btn");
        ASSERT_TRUE(onNameScreen(w));
        click(w, "m_back_btn");
        ASSERT_TRUE(onListsScreen(w));
        QFile::remove(data("AppExclusion.QOVA"));
        QDir().mkpath(data("AppExclusion.QOVA"));
        ui.clear();
        w.m_applied_axclusion_list_Data->setNames({"A", "B"});
        // The names are set from outside the wizard's buttons, so the flag that a move would set
        // is set by hand.
        w.update_app_ex = true;
        ui.queueAnswer(true);
        click(w, "m_saveapplied_btn");
        // The flag may be cleared only by a store that worked. Otherwise Cancel would close
        // without asking about lists that are not on disk.
        EXPECT_TRUE(w.update_app_ex);
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        // Going back to the name left the numbers marked as unsaved, so Cancel asks about them
        // even from the lists screen.
        ui.queueAnswer(false); // the numbers
        ui.queueAnswer(false); // the applied lists
        click(w, "m_cancel_btn");
    });

    if (::geteuid() == 0)
        return; // the owner's write bit does not stop root
    QDir().rmdir(data("AppExclusion.QOVA"));
    QDir().rmdir(data("Exclusion/ExListIndex.QOVA"));
    put("Exclusion/ExListIndex.QOVA", "A\n");
    put("Exclusion/A.QOVA", "1\n");
    // Without the write bit on the folder no file can be created or renamed in it, while the list
    // can still be read.
    QFile::setPermissions(data("Exclusion"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ui.clear();
    run([&](Exclusion_Wizard &w) {
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        waitLoad(w);
        type(w, "2");
        ui.queueAnswer(true);
        click(w, "m_finish_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        EXPECT_TRUE(onNumbersScreen(w));
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
    // The write bit is given back because the files in the folder could not be removed without it
    // when the temporary folder is cleared.
    QFile::setPermissions(data("Exclusion"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The failed save must leave the old file whole, with its one number.
    EXPECT_EQ(TempDataFolder::readFile(list("A")), "1\n");
}

TEST_F(ExclusionWizardTest, UnreadableListFileIsNotOpened)
{
    put("Exclusion/ExListIndex.QOVA", "F\n");
    put("AppExclusion.QOVA", "F\n");
    QDir().mkpath(list("F")); // a folder in the list file's place
    run([&](Exclusion_Wizard &w) {
        // The folder in the file's place is refused from both tables, and the lists screen
        // remains.
        expectFirstListNotOpened(w);

        // Double-clicks: two rows are refused, none does nothing.
        put("Exclusion/ExListIndex.QOVA", "F\nG\n");
        ui.clear();
        // The names are put into the table directly because the wizard is open. This gives two
        // rows for the double click to refuse.
        w.m_exclusion_list_Data->setNames({"F", "G"});
        w.m_exclusion_list->selectAll();
        w.doubleClickInTable(w.m_exclusion_list);
        EXPECT_EQ(ui.informations(), QStringList{box("Please select only one record to update.")});
        ui.clear();
        w.m_exclusion_list->clearSelection();
        w.doubleClickInTable(w.m_exclusion_list);
        // With no row selected, a double click, as on the empty part of the table, is ignored. The
        // Update button is not tried here.
        EXPECT_TRUE(ui.informations().isEmpty());
        click(w, "m_cancel_btn");
    });
}

TEST_F(ExclusionWizardTest, AListFileThatIsALinkIsNeitherOpenedNorWritten)
{
    // "Link" in both name files, its number file a link to a file outside.
    const QString target = tmp.writeFile("outside.txt", "999\n");
    ::chmod(QFile::encodeName(target).constData(), 0644);
    put("Exclusion/ExListIndex.QOVA", "Link\n");
    put("AppExclusion.QOVA", "Link\n");
    // The link is made under the name of the list's file, so opening it in the ordinary way would
    // read the target.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(list("Link")).constData()), 0);
    gsm()._Exclusion_Chk->click();
    EXPECT_TRUE(rows(gsm().nsExclusionListDataObject()).isEmpty()) << "its target's numbers are not excluded";
    run([&](Exclusion_Wizard &w) {
        expectFirstListNotOpened(w);
        // The refused opening must not leave the target's 999 in the numbers table.
        EXPECT_TRUE(numbers(w).isEmpty());
        click(w, "m_cancel_btn");
    });
    EXPECT_EQ(TempDataFolder::readFile(target), "999\n");
    struct stat st {};
    // The path is the target's own. An attempt to write through the link or to make the list file
    // private would show in its contents or mode.
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "its mode too";
    // The link is still a link, so it was not replaced by a new file either.
    EXPECT_TRUE(QFileInfo(list("Link")).isSymLink());
}

TEST_F(ExclusionWizardTest, NumbersScreenImportsFiles)
{
    // Each case gives a file's name, its bytes, the numbers it adds and the message shown. The
    // type goes by the ending, in either case of letters.
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList added;
        QString message;
    };
    // In a.txt the first two lines lose brackets, blanks, dash and backslash, the third repeats
    // the first, and 12a is no number, so two are added. In d.rtf the bold group continues the
    // text, so "8" and "88" make 888.
    const QList<Case> cases{
        {"a.txt", "{+44 7911 123456}\r\n[0770]-090\\0123\n+44 7911 123456\n12a\n\n", {"+447911123456", "07700900123"}, ""},
        {"b.csv", "111,222\n\"33 3\",444\r\n", {"111", "222", "333", "444"}, ""},
        {"c.CSV", "555\n666\n", {"555", "666"}, ""},
        {"d.rtf", "{\\rtf1\\ansi 777\\par 8{\\b 88}\\par}", {"777", "888"}, ""},
        {"e.txt", "abc\n111\n+\n", {}, kImportedNothing},
        {"f.txt", "", {}, kImportedNothing},
    };
    run([&](Exclusion_Wizard &w) {
        newList(w, "N");
        QStringList expected;
        for (const Case &c : cases) {
            ui.clear();
            w.m_loadfile_edit->setText(tmp.writeFile(QString("in/") + c.name, c.bytes));
            click(w, "m_load_btn");
            waitLoad(w);
            // The cases build on each other: the table keeps growing, and the 111 from b.csv is
            // what makes the 111 in e.txt a repeat.
            expected += c.added;
            EXPECT_EQ(numbers(w), expected) << c.name;
            // Lines left out are not mentioned as long as the file added something. The message
            // appears only when it added nothing.
            EXPECT_EQ(ui.informations(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.name;
        }
        EXPECT_TRUE(w.back_flag);
        EXPECT_EQ(w.m_st_num_count->text(), QString("Total Numbers : %1").arg(expected.size()));

        // A missing file, a folder and an empty field all get the same answer.
        for (const QString &path : {tmp.root() + "/missing.txt", tmp.root() + "/in", QString()}) {
            ui.clear();
            w.m_loadfile_edit->setText(path);
            click(w, "m_load_btn");
            waitLoad(w);
            EXPECT_EQ(ui.informations(), QStringList{box("Please select a valid file.")}) << path.toStdString();
        }

        // Browse fills the file field; a cancelled panel leaves it empty.
        ui.queueOpenPath(tmp.root() + "/in/a.txt");
        click(w, "m_browse_btn");
        EXPECT_EQ(w.m_loadfile_edit->text(), tmp.root() + "/in/a.txt");
        // No path is queued for this click, which stands for a cancelled panel. The path from the
        // click before is cleared, not kept.
        click(w, "m_browse_btn");
        EXPECT_TRUE(w.m_loadfile_edit->text().isEmpty());
        EXPECT_EQ(ui.panelTypes().value(0), "txt,TXT,rtf,RTF,csv,CSV,xlsx,XLSX");

        // A workbook goes to the sheet import dialog with the "EX" target;
        // cancelled there, it changes nothing and says nothing.
        ui.clear();
        const QString book = tmp.root() + "/in/g.xlsx"; // a real workbook: the export template
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx", book));
        w.m_loadfile_edit->setText(book);
        QString mode;
        {
            // The inner block limits this helper to the one click, so its script cannot be run by
            // a later dialog.
            ScriptedModal sheet("Import_Excel", [&](QDialog &d) {
                auto &dlg = static_cast<Import_Excel &>(d);
                mode = dlg.Load_Mode_str;
                // The dialog is still working on the workbook when it opens. Cancel is pressed
                // once it has finished.
                ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !dlg.Busy(); }));
                EXPECT_TRUE(pressButton(d, "Cancel"));
            });
            click(w, "m_load_btn");
            EXPECT_EQ(sheet.runs(), 1);
        }
        EXPECT_EQ(mode, "EX");
        EXPECT_TRUE(ui.informations().isEmpty());

        // What the sheet import hands over passes the same rule and set.
        EXPECT_TRUE(w.chk_and_insert_validation("{+1 (202) 555-0100}"));
        EXPECT_FALSE(w.chk_and_insert_validation("+12025550100"));
        EXPECT_FALSE(w.chk_and_insert_validation("+"));
        // Counts the numbers added: 999 and 1000. "9 9 9" cleans to the 999 just added, x is no
        // number, and 111 came from b.csv.
        EXPECT_EQ(w.Add_Imported_Numbers({"999", "9 9 9", "x", "111", "1000"}), 2);
        EXPECT_EQ(numbers(w).mid(expected.size()), (QStringList{"+12025550100", "999", "1000"}));
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
}

TEST_F(ExclusionWizardTest, NumberEditorAndRemove)
{
    put("Exclusion/ExListIndex.QOVA", "A\n");
    put("Exclusion/A.QOVA", "111\n222\n333\n");
    run([&](Exclusion_Wizard &w) {
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        waitLoad(w);
        ASSERT_EQ(numbers(w), (QStringList{"111", "222", "333"}));
        auto expectBox = [&](const char *button, const QString &text) {
            ui.clear();
            click(w, button);
            EXPECT_EQ(ui.informations(), QStringList{box(text)}) << button;
        };
        expectBox("m_update_num_btn", "Please select at least one record from the exclusion number list to continue.");
        select(w.m_ex_num_list, {0, 1});
        // Editing needs exactly one row, so none and two are refused with different messages.
        expectBox("m_update_num_btn", "Please select only one record to update.");

        // The same text closes the editor without a change but marks the table.
        select(w.m_ex_num_list, {1});
        {
            ScriptedModal editor("Update_Ex_Num", [&](QDialog &d) {
                EXPECT_EQ(w.Update_m_ex_num_str->text(), "222");
                // The editor keeps the row it was opened for in a field of its own, counted from
                // 0, so 222 has the index 1.
                EXPECT_EQ(w.Update_m_ex_num_index->text(), "1");
                pressButton(d, "OKPressed");
            });
            click(w, "m_update_num_btn");
            EXPECT_EQ(editor.runs(), 1);
        }
        // Pressing OK is enough to mark the numbers as unsaved, even though the rows are the same.
        EXPECT_TRUE(w.back_flag);
        EXPECT_EQ(numbers(w), (QStringList{"111", "222", "333"}));

        // Refusals keep it open; an accepted number replaces the row.
        ui.clear();
        {
            ScriptedModal editor("Update_Ex_Num", [&](QDialog &d) {
                auto *f = w.Update_m_ex_num_str;
                // The blank makes the text differ from the row, so it goes through the full check.
                // Cleaned, it is 222, which is still in the list, and it is refused as a repeat.
                f->setText("222 "); // the row itself is compared
                pressButton(d, "OKPressed");
                f->setText("333");
                pressButton(d, "OKPressed");
                f->setText("12a");
                pressButton(d, "OKPressed");
                EXPECT_TRUE(d.isVisible());
                f->setText(QString(25, '7'));
                EXPECT_EQ(f->text(), QString(20, '7'));
                f->setText("+44 (20) 7946");
                pressButton(d, "OKPressed");
                EXPECT_FALSE(d.isVisible());
            });
            // Row 1 is still selected from before, so the double click opens the editor for 222.
            w.doubleClickInTable(w.m_ex_num_list);
            EXPECT_EQ(editor.runs(), 1);
        }
        // One message for each refused text in the order tried: the row itself, the 333 of another
        // row, and 12a.
        EXPECT_EQ(ui.informations(), (QStringList{box("Entered number already exists."),
                                                  box("Entered number already exists."),
                                                  box("Please enter a valid phone number.")}));
        EXPECT_EQ(numbers(w), (QStringList{"111", "+44207946", "333"}));
        EXPECT_TRUE(w.Update_m_ex_num_str->text().isEmpty());
        // The look-up for repeats follows the edit: 222 is free again and the new number is taken.
        // Rows and look-up must be changed together, or a replaced number could never be entered
        // again.
        EXPECT_FALSE(w.Skip_Duplicate_Number("222"));
        EXPECT_TRUE(w.Skip_Duplicate_Number("+44207946"));

        // Cancel changes nothing.
        w.back_flag = false;
        {
            ScriptedModal editor("Update_Ex_Num", [&](QDialog &d) {
                w.Update_m_ex_num_str->setText("444");
                pressButton(d, "CancelPressed");
            });
            click(w, "m_update_num_btn");
        }
        EXPECT_FALSE(w.back_flag);
        EXPECT_EQ(numbers(w), (QStringList{"111", "+44207946", "333"}));

        // Remove asks nothing and selects the first row left.
        ui.clear();
        // Two rows with one between them. Removing row 0 moves the others up, so taking out row 2
        // by its old index afterwards would miss 333.
        select(w.m_ex_num_list, {0, 2});
        click(w, "m_del_num_btn");
        EXPECT_TRUE(ui.questions().isEmpty());
        EXPECT_EQ(numbers(w), QStringList{"+44207946"});
        EXPECT_EQ(w.m_ex_num_list->selectionModel()->selectedRows().value(0).row(), 0);
        EXPECT_EQ(w.m_st_num_count->text(), "Total Numbers : 1");
        EXPECT_TRUE(w.back_flag);
        select(w.m_ex_num_list, {0});
        click(w, "m_del_num_btn");
        expectBox("m_del_num_btn", "Exclusion number list is empty.");
        expectBox("m_update_num_btn", "Exclusion number list is empty.");
        // A list without numbers cannot be finished, so removing the last number and pressing
        // Finish does not empty the file.
        expectBox("m_finish_btn", "Exclusion number list is empty.");
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
    // Everything done in the editor and with Remove stayed in the table. Without a save the file
    // keeps its three numbers.
    EXPECT_EQ(TempDataFolder::readFile(list("A")), "111\n222\n333\n");
}

// Each opening of the number editor, also after one that a click on its
// Cancel closed, has the keyboard in the number: typing lands there and a
// blank presses no button.
TEST_F(ExclusionWizardTest, EveryOpeningOfTheNumberEditorPutsTheKeyboardInTheNumber)
{
    put("Exclusion/ExListIndex.QOVA", "A\n");
    put("Exclusion/A.QOVA", "111\n222\n");
    run([&](Exclusion_Wizard &w) {
        select(w.m_exclusion_list, {0});
        click(w, "m_update_btn");
        waitLoad(w);
        // The second round matters most: the click on Cancel in the first has moved the focus to
        // that button, and the same dialog opens again.
        for (int opening = 0; opening < 2; ++opening) {
            QWidget *focus = nullptr;
            QString typed;
            bool open = false;
            ScriptedModal editor("Update_Ex_Num", [&](QDialog &d) {
                // The application has no focus widget until one of its windows is active, so the
                // focus can be read only after this wait.
                EXPECT_TRUE(testsupport::waitActive(d));
                focus = QApplication::focusWidget();
                // The blank in the middle is the test: a button with the focus would be pressed by
                // it, and the editor would close.
                testsupport::typeText("9 9");
                typed = w.Update_m_ex_num_str->text();
                open = d.isVisible();
                // Read before the click on Cancel, since the editor is closed afterwards. The
                // click is left out if the typing has already closed it.
                if (open)
                    testsupport::clickButton(d, "CancelPressed");
            });
            select(w.m_ex_num_list, {opening});
            click(w, "m_update_num_btn");
            EXPECT_EQ(editor.runs(), 1);
            EXPECT_EQ(focus, w.Update_m_ex_num_str) << "opening " << opening;
            // The field starts with the row's number, so the typed text is looked for at the end.
            // The blank is kept in the field while typing.
            EXPECT_TRUE(typed.endsWith("9 9")) << typed.toStdString();
            EXPECT_TRUE(open) << "opening " << opening;
        }
        EXPECT_EQ(numbers(w), (QStringList{"111", "222"}));
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
}

TEST_F(ExclusionWizardTest, ExportWritesTheNameConfirmed)
{
    const QString staged = qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx";
    // The export finds its workbook template in the resources folder, so the built one is copied
    // there before the wizard opens.
    ASSERT_TRUE(QFile::copy(staged, tmp.resources() + "/Template.xlsx"));
    const QByteArray head = QByteArray(76, '=') + "\n\n\t\t\t[ Ombrix - Exclusion Number List ]\t\t\t\n\n" +
                            QByteArray(76, '=') + "\n";
    int openBoxes = 0;
    // Declared outside the wizard's script, so it serves each export in turn. It closes the box
    // that offers the file and counts how often it came.
    ScriptedModal openBox("Open_Export_Log", [&](QDialog &d) {
        ++openBoxes;
        pressButton(d, "CancelPressed");
    });
    run([&](Exclusion_Wizard &w) {
        newList(w, "N");
        ui.clear();
        click(w, "m_export_num_btn");
        // With an empty list the export stops before the save panel, so no path needs to be queued
        // for it.
        EXPECT_EQ(ui.informations(), QStringList{box("Exclusion number list is empty.")});
        type(w, "+447911123456");
        type(w, "0123");

        // No extension: ".txt" is added; an old file is replaced.
        ui.queueSavePath(tmp.root() + "/out");
        click(w, "m_export_num_btn");
        // The path queued was "out", and the file is "out.txt". The global path below has the
        // ending too, so the box that opens the file gets the right name.
        EXPECT_EQ(TempDataFolder::readFile(tmp.root() + "/out.txt"), head + "+447911123456\n0123\n");
        EXPECT_EQ(Export_File_Path, tmp.root() + "/out.txt");
        // Longer than what replaces it is the case that matters: writing over it without cutting
        // would leave the rest of the old text at the end.
        const QString old = tmp.writeFile("old.txt", "old contents that are longer than the export");
        ui.queueSavePath(old);
        click(w, "m_export_num_btn");
        EXPECT_EQ(TempDataFolder::readFile(old), head + "+447911123456\n0123\n");
        EXPECT_EQ(openBoxes, 2);

        // The workbook: the title, then one number a row, read back by openpyxl.
        const QString xlsx = tmp.root() + "/numbers.xlsx";
        ui.queueSavePath(xlsx);
        click(w, "m_export_num_btn");
        ASSERT_TRUE(QFileInfo::exists(xlsx));
        // The workbook is read by another library, so a mistake that the writer and a reader of
        // its own might share cannot hide.
        const testsupport::Process_Result py = testsupport::openpyxlRows(xlsx);
        ASSERT_TRUE(py.finished);
        // The numbers come back as texts. As numeric cells, 0123 would lose its zero and
        // +447911123456 its plus sign.
        EXPECT_EQ(QString::fromUtf8(py.out).trimmed(),
                  "[['Exclusion Number'], ['+447911123456'], ['0123']]");

        // A failed write says so and offers no file to open.
        ui.clear();
        ui.queueSavePath(tmp.root() + "/missing/out.txt");
        click(w, "m_export_num_btn");
        EXPECT_EQ(ui.informations(), QStringList{box("Error in file accessing.")});
        // Still three, from two text files and one workbook. The failed write added no box.
        EXPECT_EQ(openBoxes, 3);
        // An empty path stands for a cancelled panel. It ends the export without a message box to
        // open a file.
        ui.queueSavePath(QString()); // cancelled
        click(w, "m_export_num_btn");
        EXPECT_EQ(openBoxes, 3);
        ui.queueAnswer(false);
        click(w, "m_cancel2_btn");
    });
    // The panel offers text first and then the workbook. Import accepts more types, but these are
    // the two that export writes.
    EXPECT_EQ(ui.panelTypes().value(0), "txt,xlsx");
}
