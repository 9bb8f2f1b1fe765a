// The sheet import dialog from each of its openers: the two main windows'
// Load Numbers ("GSM", "AND"), the exclusion wizard's numbers screen ("EX")
// and the templates window's Import ("TEMP"); workbooks from openpyxl,
// xlsxwriter, LibreOffice and by hand; cancelled and failing imports.
#include "Sheet_Import_Support.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "records/Record_Lists.h"
#include "support/Run_Process.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTableView>

#include <sys/stat.h>

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;

namespace {

// Two sheets: numbers as floats and as text, an empty cell, a title of
// blanks, a date, a word where a number should be.
const QString kPeople = QStringLiteral(
    "wb = openpyxl.Workbook()\n"
    "ws = wb.active; ws.title = 'People'\n"
    "ws.append(['Mobile', 'Name', '   ', 'Alt'])\n"
    "ws.append([447911123456.0, 'Anna', datetime.date(2024, 5, 1), '+1 (555) 555-0100'])\n"
    "ws.append(['07700 900123', None, None, None])\n"
    "ws.append(['not a number', 'Carl', None, 7911000001])\n"
    "ws2 = wb.create_sheet('Second')\n"
    "ws2['A1'] = 'Only'\n"
    "ws2['A2'] = '0044 20 7946 0958'\n"
    "ws2['A3'] = '0044 (20) 7946-0958'\n"
    "wb.save(sys.argv[1])\n");

} // namespace

// Runs three imports in a row on one window, so the later expectations build on the list the
// earlier ones left: 4 rows, then 5, then still 5.
TEST_F(SheetImportTest, ModemWindowImportsTheTickedColumnsRowByRowThroughItsAdmission)
{
    const QString book = python("people.xlsx", kPeople);
    // Each imported row takes the text of the message box. The angle brackets check that it is
    // carried over as plain characters and not read as markup.
    gsm()._messageEdit->setPlainText("Hi <b>");
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        EXPECT_EQ(d.Load_Mode_str, "GSM");
        EXPECT_EQ(d.file_path->text(), book);
        EXPECT_TRUE(d.contains_header->isChecked());
        EXPECT_EQ(d.Sheet_ComboBox->count(), 2);
        EXPECT_EQ(d.Sheet_ComboBox->currentText(), "People");
        // Every column has its row, the title of blanks too; none is ticked.
        EXPECT_EQ(titles(d.ListData), (QStringList{"Mobile", "Name", "", "Alt"}));
        EXPECT_TRUE(d.ListData->tickedRows().isEmpty());
        // Earlier boxes are dropped here, so that the comparison below sees the answer to OK
        // alone. OK without a tick must only tell the user and leave the dialog open, which is why
        // the same dialog can be used on.
        ui.clear();
        pressButton(d, "OK");
        EXPECT_EQ(ui.informations(), QStringList{"\nNo column is selected."});
        EXPECT_TRUE(d.isVisible());
        ui.clear();
        // Columns 0 and 3 are not neighbours. The two between them hold a name and a date and must
        // not reach the list.
        tick(d.ListData, {0, 3});
        importNow(d);
    });
    // Left ticked cell first, row by row; new rows on top. The float
    // 447911123456.0 is the number a spreadsheet shows, not 4479111234560.
    EXPECT_EQ(numbers(gsm()), (QStringList{"7911000001", "07700900123", "+15555550100", "447911123456"}));
    // The constructor with a count gives four copies, one message for each admitted number.
    EXPECT_EQ(messages(gsm()), QStringList(4, "Hi <b>"));
    // The empty cell is not counted. Row one gives 2 cells, row two gives 1 because its Alt is
    // empty, and row three gives 2, which makes 5 processed. "not a number" is refused, so 4 are
    // valid.
    EXPECT_EQ(TOT_PROC, 5);
    EXPECT_EQ(TOT, 4);
    EXPECT_TRUE(ui.informations().isEmpty()) << "no summary when numbers came in";
    EXPECT_EQ(gsm()._gsm_list_count->text(), "Total Numbers : 4");

    // The second sheet without the header box: its title goes through the
    // admission too (and is refused); "skip duplicates" applies.
    gsm()._Skip_Duplicate_Chk->setChecked(true);
    // The list now has rows, so loading first asks whether to clear it. NO keeps them and adds to
    // them. The object stays in scope to the end of the test and so answers for both loads that
    // follow.
    ScriptedModal appendToList("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        chooseSheet(d, 1);
        // The global counts sheets from 1 while the combo box counts from 0: index 1 gives 2.
        EXPECT_EQ(Excel_Sheet_Number, 2);
        EXPECT_EQ(titles(d.ListData), QStringList{"Only"});
        d.contains_header->setChecked(false);
        pressButton(d, "Select_ALL");
        importNow(d);
    });
    // The same number twice in the sheet comes in once.
    EXPECT_EQ(numbers(gsm()).mid(0, 2), (QStringList{"00442079460958", "7911000001"}));
    // The counters start afresh with each import. The three cells are the title and two spellings
    // of one number: 3 processed, 2 valid since the title is refused, 1 skipped. A skipped
    // duplicate therefore still counts as valid.
    EXPECT_EQ(TOT_PROC, 3);
    EXPECT_EQ(TOT, 2);
    EXPECT_EQ(SKPD, 1);
    ui.clear();
    // The same sheet again, this time with the header box left alone. It is ticked again although
    // the last run cleared it, so the title is not read and only two cells are processed. Both
    // numbers are in the list already.
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        chooseSheet(d, 1);
        tick(d.ListData, {0});
        importNow(d);
    });
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(2, 2, 2, 0)}) << "all skipped: the summary";
    // Four rows from the first sheet and one from the second; the last run added none.
    EXPECT_EQ(numbers(gsm()).size(), 5);
}

// Covers the ways an import can end without a new row. The user has agreed to clear the list each
// time, so the old rows show whether that clearing was carried out too early.
TEST_F(SheetImportTest, CancelAndNothingAdmittedLeaveTheListAsItWasAlsoAfterClearFirst)
{
    const QString book = python("people.xlsx", kPeople);
    gsm_and_none = 2;
    android().Create_Num_Msg_List("111", "old");
    android().Create_Num_Msg_List("222", "old");
    // YES means the old rows are to be replaced. It is given before the import dialog opens, at a
    // time when nobody knows yet whether new rows will come.
    ScriptedModal clearFirst("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });

    // Cancel: code 0, nothing imported, the cleared rows back.
    loadNumbers(android(), book, [&](Import_Excel &d) {
        EXPECT_EQ(d.Load_Mode_str, "AND");
        tick(d.ListData, {0});
        pressButton(d, "Cancel");
    });
    // New rows go on top, so the one created last comes first.
    EXPECT_EQ(numbers(android()), (QStringList{"222", "111"}));

    // A sheet of one row with the header box ticked: nothing to import; the
    // summary says so with no readable record, and the old rows come back.
    const QString oneRow = python("one.xlsx", "wb = openpyxl.Workbook(); wb.active.append(['Mobile']); wb.save(sys.argv[1])\n");
    ui.clear();
    // The title is the sheet's only row and the header box takes it away, so a column can be
    // ticked and OK accepted with no cell left to process.
    loadNumbers(android(), oneRow, [&](Import_Excel &d) {
        tick(d.ListData, {0});
        importNow(d);
    });
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(0, 0, 0, 0)});
    EXPECT_EQ(numbers(android()), (QStringList{"222", "111"}));

    // The dialog's own end codes.
    Import_Excel &dlg = app->sheetImport;
    {
        // Open_excel_Wnd does not return until the dialog ends, so the script has to be in place
        // before the call. It first waits until the dialog is no longer busy with reading the
        // workbook, and only then presses a button.
        ScriptedModal s("Import_Excel", [&](QDialog &) {
            ASSERT_TRUE(serveEventsUntil([&] { return !dlg.Busy(); }));
            pressButton(dlg, "Cancel");
        });
        EXPECT_EQ(dlg.Open_excel_Wnd(book, "GSM"), 0);
    }
    {
        ScriptedModal s("Import_Excel", [&](QDialog &) {
            ASSERT_TRUE(serveEventsUntil([&] { return !dlg.Busy(); }));
            // Column 1 holds names: Anna, an empty cell and Carl. None of them is a number, so the
            // import runs to its end without admitting anything.
            tick(dlg.ListData, {1});
            importNow(dlg);
        });
        EXPECT_EQ(dlg.Open_excel_Wnd(book, "GSM"), 1) << "OK with ticks: 1, also when no cell was admitted";
    }
}

// Takes one broken workbook through three openers. Whatever was read before the bad cell has to be
// taken back, and what each list held before must stay.
TEST_F(SheetImportTest, AFailingReadAddsNothingAndSaysSo)
{
    // 60,000 good rows (more than one batch reaches the list before the
    // fault), then a cell that cannot be placed: the header read passes it,
    // the import stops there.
    QByteArray rows = "<sheetData>";
    // Adding r to 10000000 keeps the tail at eight digits, so the numbers run from +447910000001
    // to +447910060000. They are all different and equally long, and none is lost as a duplicate
    // or for its length.
    for (int r = 1; r <= 60000; ++r)
        rows += "<row><c r=\"A" + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t>+4479" + QByteArray::number(10000000 + r)
              + "</t></is></c></row>";
    // With t="s" the value is an index into the table of shared strings, and -1 points at no
    // entry. The cell is well-formed XML, so only looking the string up can fail.
    const QString outOfRange = handMade("range.xlsx", rows + "<row><c r=\"A60001\" t=\"s\"><v>-1</v></c></row></sheetData>");
    gsm().Create_Num_Msg_List("111", "old");
    ScriptedModal append("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    ui.clear();
    loadNumbers(gsm(), outOfRange, [&](Import_Excel &d) {
        d.contains_header->setChecked(false);
        tick(d.ListData, {0});
        importNow(d);
    });
    // Only the old row is left, and the label agrees with it. The answer was NO, so this row was
    // to be kept in either case; what is checked is that the good rows read before the bad cell
    // are gone.
    EXPECT_EQ(numbers(gsm()), QStringList{"111"});
    EXPECT_EQ(gsm()._gsm_list_count->text(), "Total Numbers : 1");
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Load_Failure_Text()});

    // The exclusion numbers and the templates: the opener's own text, and
    // nothing added either.
    const auto failing = [&](const char *mode) {
        // The mode is captured by value because the inner function runs after the outer one has
        // returned. A reference to the parameter would then point at nothing.
        return [&, mode](Import_Excel &dlg) {
            EXPECT_EQ(dlg.Load_Mode_str, mode);
            dlg.contains_header->setChecked(false);
            tick(dlg.ListData, {0});
            importNow(dlg);
        };
    };
    onExclusionNumbers([&](Exclusion_Wizard &w) {
        // One number is put in beforehand, so that a count of 1 afterwards proves both things:
        // nothing was added and nothing was lost.
        w.chk_and_insert_validation("999");
        ui.clear();
        loadExclusionNumbers(w, outOfRange, failing("EX"));
        EXPECT_EQ(w.m_ex_num_list_Data->count(), 1);
        EXPECT_EQ(w.m_st_num_count->text(), "Total Numbers : 1");
        // An assertion and not an expectation, since the next line reads entry 0 and must not run
        // on an empty list.
        ASSERT_EQ(ui.informations().size(), 1);
        EXPECT_TRUE(ui.informations()[0].contains("Either file is corrupted"));
    });
    inTemplates([&](Templates &w) {
        ui.clear();
        importTemplates(w, outOfRange, failing("TEMP"));
        EXPECT_TRUE(w.nsTemplateListData()->isEmpty());
        // A failed import must not leave the templates marked as changed either.
        EXPECT_FALSE(w.Rows_Changed());
        ASSERT_EQ(ui.informations().size(), 1);
        EXPECT_TRUE(ui.informations()[0].contains("Items are skipped because of duplicate template"));
    });
}

TEST_F(SheetImportTest, ExclusionNumbersAndTemplatesComeFromSheetsOfOtherTools)
{
    // xlsxwriter: rich strings and a number column on a second sheet; its
    // constant_memory mode writes inline strings.
    const QString rich = python("rich.xlsx",
                                "wb = xlsxwriter.Workbook(sys.argv[1])\n"
                                "bold = wb.add_format({'bold': True})\n"
                                "wb.add_worksheet('Cover').write(0, 0, 'nothing here')\n"
                                "ws = wb.add_worksheet('Lists')\n"
                                "ws.write_row(0, 0, ['Numbers', 'Templates'])\n"
                                "ws.write_number(1, 0, 447911123456)\n"
                                "ws.write_rich_string(1, 1, 'Dear ', bold, 'customer', ', welcome')\n"
                                "ws.write_string(2, 0, '(0791) 2000-001')\n"
                                "ws.write_string(2, 1, '  Two\\nlines  ')\n"
                                "ws.write_number(3, 0, 447911123456)\n"
                                "ws.write_string(3, 1, 'Dear customer, welcome')\n"
                                "wb.close()\n");
    const QString inline_ = python("inline.xlsx",
                                   "wb = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True})\n"
                                   "ws = wb.add_worksheet()\n"
                                   "ws.write_string(0, 0, 'Title')\n"
                                   "ws.write_string(1, 0, 'Inline one')\n"
                                   "ws.write_string(2, 0, 'Inline two')\n"
                                   "wb.close()\n");
    onExclusionNumbers([&](Exclusion_Wizard &w) {
        ui.clear();
        loadExclusionNumbers(w, rich, [&](Import_Excel &dlg) {
            // The cover sheet comes first in the workbook and is therefore shown first. Its single
            // cell serves as a title like any other.
            EXPECT_EQ(titles(dlg.ListData), QStringList{"nothing here"}) << "the first sheet";
            chooseSheet(dlg, 1);
            EXPECT_EQ(titles(dlg.ListData), (QStringList{"Numbers", "Templates"}));
            // Selecting all and clearing again must leave no tick behind. Otherwise the template
            // texts in column 1 would go through the number import as well.
            pressButton(dlg, "Select_ALL");
            pressButton(dlg, "Clear_All");
            EXPECT_TRUE(dlg.ListData->tickedRows().isEmpty());
            tick(dlg.ListData, {0});
            importNow(dlg);
        });
        // The third data row repeats the first number and is dropped. "(0791) 2000-001" loses its
        // brackets, blank and hyphen and becomes 07912000001.
        QStringList got;
        for (int i = 0; i < w.m_ex_num_list_Data->count(); ++i)
            got << w.m_ex_num_list_Data->at(i).Number;
        // File order, duplicates once; no box when numbers came in.
        EXPECT_EQ(got, (QStringList{"447911123456", "07912000001"}));
        EXPECT_TRUE(ui.informations().isEmpty());
        EXPECT_TRUE(w.back_flag);
    });
    inTemplates([&](Templates &w) {
        importTemplates(w, rich, [&](Import_Excel &dlg) {
            chooseSheet(dlg, 1);
            tick(dlg.ListData, {1});
            importNow(dlg);
        });
        // A second import into the same window adds to the end of the list and does not replace
        // it. "Title" stays out because the header box is ticked by default.
        importTemplates(w, inline_, [&](Import_Excel &dlg) {
            tick(dlg.ListData, {0});
            importNow(dlg);
        });
        // The rich string is stored as three runs, "Dear ", "customer" and ", welcome". Joined,
        // they equal the plain string two rows below, so the duplicate is only found if the
        // comparison works on the finished text. Trimming takes the outer blanks of the second
        // template but keeps the line break inside it.
        QStringList got;
        for (int i = 0; i < w.nsTemplateListData()->count(); ++i)
            got << w.nsTemplateListData()->at(i);
        // Runs joined; trimmed; the duplicate once; no summary from the dialog.
        EXPECT_EQ(got, (QStringList{"Dear customer, welcome", "Two\nlines", "Inline one", "Inline two"}));
        EXPECT_EQ(w._templ_list_count->text(), "Total Items : 4");
    });
}

// Looks at how the list of columns is built when the used cells lie far apart, and when a sheet
// has no row to take titles from.
TEST_F(SheetImportTest, ColumnListsOfOddSheets)
{
    // A number written as "4.4791112345600002E+11", a far cell at XFD, a
    // dimension to XFD; a sheet without rows; a text file named .xlsx.
    const QString far = handMade("far.xlsx",
                                 "<dimension ref=\"A1:XFD3\"/><sheetData>"
                                 "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                 "<row r=\"2\"><c r=\"A2\"><v>4.4791112345600002E+11</v></c>"
                                 "<c r=\"XFD2\" t=\"inlineStr\"><is><t>+15555550100</t></is></c></row>"
                                 "</sheetData>",
                                 {"Mobile"});
    const QString twoSheets = python("two.xlsx",
                                     "wb = openpyxl.Workbook()\n"
                                     "wb.active.append(['A', 'B'])\n"
                                     "wb.create_sheet('Empty')\n"
                                     "wb.save(sys.argv[1])\n");
    ScriptedModal append("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    loadNumbers(gsm(), far, [&](Import_Excel &d) {
        // XFD is the last column a sheet can have: X is 24, F is 6 and D is 4, so 24 * 676 + 6 *
        // 26 + 4 = 16384. The count is asserted because the lines below read the last row and tick
        // index 16383.
        ASSERT_EQ(d.ListData->count(), 16384);
        // Columns without a title are named by their position counted from 1, so index 16383 shows
        // 16384.
        EXPECT_EQ(d.ListData->rows().last().Extension, "Untitled Column 16384");
        tick(d.ListData, {0, 16383});
        importNow(d);
    });
    // The exponent form stands for 447911123456.00002; the tiny remainder comes from storing the
    // number as a float and must not end up as extra digits. A2 is read before XFD2, so the far
    // cell is on top.
    EXPECT_EQ(numbers(gsm()), (QStringList{"+15555550100", "447911123456"}));

    loadNumbers(gsm(), twoSheets, [&](Import_Excel &d) {
        EXPECT_EQ(titles(d.ListData), (QStringList{"A", "B"}));
        chooseSheet(d, 1);
        EXPECT_EQ(titles(d.ListData), (QStringList{"A", "B"})) << "no header row: the list stays";
        pressButton(d, "Cancel");
    });

}

TEST_F(SheetImportTest, AWorkbookSavedByLibreOffice)
{
    // The result is empty when the program is not on the search path. The test is then skipped and
    // does not count as failed.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString csv = tmp.writeFile("lo/people.csv", "Mobile,Name\n447911123456,Anna\n+44 7911 123457,Ben\n");
    // The profile lies under the test's own directory, so the run neither touches the user's
    // settings nor gets handed to a LibreOffice that is already open.
    const testsupport::Process_Result p =
        testsupport::runProcess(soffice, {"-env:UserInstallation=file://" + tmp.root() + "/lo-profile", "--headless",
                                          "--convert-to", "xlsx", "--outdir", tmp.root() + "/lo", csv});
    ASSERT_TRUE(p.finished);
    // The converter keeps the base name and changes the extension, so people.csv becomes
    // people.xlsx in the output directory.
    const QString book = tmp.root() + "/lo/people.xlsx";
    if (!QFileInfo::exists(book))
        GTEST_SKIP() << "LibreOffice made no workbook: " << p.err.toStdString();
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        EXPECT_EQ(titles(d.ListData), (QStringList{"Mobile", "Name"}));
        tick(d.ListData, {0});
        importNow(d);
    });
    EXPECT_EQ(numbers(gsm()), (QStringList{"+447911123457", "447911123456"}));
}

// Stops the work in the middle of a large import. The old row must stay alone, and the user must
// not be told of a failure.
TEST_F(SheetImportTest, ExitDuringAnImportStopsItAndAddsNothing)
{
    QByteArray rows = "<sheetData>";
    // These cells have no type attribute, which makes them numbers, from 447910000001 to
    // 447910200000. There are enough of them for the import to be still running when the stop
    // arrives.
    for (int r = 1; r <= 200000; ++r)
        rows += "<row><c r=\"A" + QByteArray::number(r) + "\"><v>4479" + QByteArray::number(10000000 + r) + "</v></c></row>";
    const QString book = handMade("big.xlsx", rows + "</sheetData>");
    gsm().Create_Num_Msg_List("111", "old");
    ScriptedModal append("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    bool stopped = false;
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        tick(d.ListData, {0});
        // Pressing OK only starts the import and returns while it runs. Busy() confirms that there
        // is something left to stop.
        pressButton(d, "OK");
        EXPECT_TRUE(d.Busy());
        // What Exit does: every registered stop, then the wait for the work.
        stopped = Stop_All_Work(60000);
        // The dialog is closed from the event loop, so events have to be served after the stop
        // before it disappears.
        ASSERT_TRUE(serveEventsUntil([&] { return !d.isVisible(); }));
    });
    // These flags are global and outlive the test. They go back to 0 so that the stop asked for
    // here does not carry over into the tests that run afterwards.
    Stop_SMS_Sending_Now = 0;
    stop_automate_thread = 0;
    stop_automate_thread_gsm = 0;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(numbers(gsm()), QStringList{"111"});
    EXPECT_TRUE(ui.informations().isEmpty()) << "a stop is no failure to report";
}

// Each broken workbook has to end in one box that names the file and the reason, with the dialog
// closed by itself and the list untouched.
TEST_F(SheetImportTest, AWorkbookThatCannotBeReadIsToldAndTheDialogCloses)
{
    // The 300 rows give the archive some length. A zip file keeps its directory at the end, so
    // cutting the file at 60 percent below loses it.
    const QString good = python("good.xlsx", "wb = openpyxl.Workbook(); wb.active.append(['Mobile'])\n"
                                             "for i in range(300): wb.active.append(['+4479%08d' % i])\n"
                                             "wb.save(sys.argv[1])\n");
    const QByteArray goodBytes = xlsxtest::readFile(good);
    QMap<QString, QByteArray> junk = xlsxtest::workbookParts("", {});
    static const char kJunk[] = "\x89\x01\xfe junk \x00\x02 not xml";
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The 1 taken off is the closing zero that the compiler adds.
    junk[QStringLiteral("xl/worksheets/sheet1.xml")] = QByteArray(kJunk, sizeof kJunk - 1);
    // The sheet is valid XML, but it declares an entity of its own and uses it in a cell. Such a
    // sheet is to be refused, not read with the entity filled in.
    QMap<QString, QByteArray> doctype = xlsxtest::workbookParts("", {});
    doctype[QStringLiteral("xl/worksheets/sheet1.xml")] =
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaa\">]><worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\">"
        "<is><t>&a;</t></is></c></row></sheetData></worksheet>";
    // 8 << 20 is 8388608 blanks, which pack down to very little. The size after unpacking is what
    // has to be noticed, not the size of the file.
    QMap<QString, QByteArray> bomb = xlsxtest::workbookParts("", {});
    bomb[QStringLiteral("xl/worksheets/sheet1.xml")] = "<worksheet>" + QByteArray(8 << 20, ' ') + "</worksheet>";
    // A sound zip archive without any workbook in it. It must be told apart from a damaged one, so
    // it gets the same reason as a plain text file.
    QMap<QString, QByteArray> noWorkbook;
    noWorkbook[QStringLiteral("notes/readme.txt")] = "just an archive";
    const QString locked = tmp.writeFile("locked.xlsx", goodBytes);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    // Tries the file out instead of asking for the user: if it opens in spite of mode 0, the case
    // cannot be produced here and its path is left empty in the table.
    const bool canLock = !QFile(locked).open(QIODevice::ReadOnly); // not when run as root

    // The order matters: further down, cases[0] is used as notes.xlsx and cases[4] as junk.xlsx.
    // New cases belong at the end.
    const struct {
        QString book;
        const char *reason;
    } cases[] = {
        {tmp.writeFile("notes.xlsx", "Mobile\n123\n"), "it is not an Excel workbook (.xlsx)."},
        {xlsxtest::makePackage(tmp.root() + "/archive.xlsx", noWorkbook), "it is not an Excel workbook (.xlsx)."},
        {tmp.writeFile("cut.xlsx", goodBytes.left(goodBytes.size() * 6 / 10)), "it is damaged."},
        {xlsxtest::makePackage(tmp.root() + "/bomb.xlsx", bomb), "it is too large to be unpacked safely."},
        {xlsxtest::makePackage(tmp.root() + "/junk.xlsx", junk), "it is damaged."},
        {xlsxtest::makePackage(tmp.root() + "/doctype.xlsx", doctype), "it is damaged."},
        {handMade("breaks.xlsx", "<sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>Mobile</t></is></c></row><row><c"),
         "it is damaged."},
        {handMade("range.xlsx", "<sheetData><row><c r=\"A1\" t=\"s\"><v>-1</v></c></row></sheetData>"), "it is damaged."},
        {canLock ? locked : QString(), "it cannot be opened (it is missing, or you may not read it)."},
    };
    gsm().Create_Num_Msg_List("111", "old");
    // Clearing is agreed to every time, which makes the old row's survival the proof that a
    // workbook that fails does not clear the list.
    ScriptedModal clearFirst("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
    for (const auto &c : cases) {
        if (c.book.isEmpty())
            continue;
        const std::string name = QFileInfo(c.book).fileName().toStdString();
        ui.clear();
        // By the time the script runs, the header read has failed and the dialog has already gone,
        // so there is no button to press.
        loadNumbers(gsm(), c.book, [&](Import_Excel &d) { EXPECT_FALSE(d.isVisible()) << name; });
        EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\nThe file \"%1\" could not be read: %2")
                                                     .arg(QFileInfo(c.book).fileName(), QLatin1String(c.reason))})
            << name;
        EXPECT_EQ(numbers(gsm()), QStringList{"111"}) << name << ": nothing added, nothing cleared";
    }

    // A second sheet that cannot be read: chosen, it closes the dialog too.
    QMap<QString, QByteArray> twoSheets = xlsxtest::workbookParts("<sheetData><row><c r=\"A1\"><v>1</v></c></row></sheetData>", {});
    twoSheets[QStringLiteral("xl/workbook.xml")] =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>"
        "<sheet name=\"Good\"/><sheet name=\"Gone\"/></sheets></workbook>";
    const QString gone = xlsxtest::makePackage(tmp.root() + "/gone.xlsx", twoSheets);
    ui.clear();
    loadNumbers(gsm(), gone, [&](Import_Excel &d) {
        EXPECT_EQ(d.Sheet_ComboBox->count(), 2);
        // A number in the first row serves as a title too and is shown as its text.
        EXPECT_EQ(titles(d.ListData), QStringList{"1"});
        d.Sheet_ComboBox->setCurrentIndex(1);
        ASSERT_TRUE(serveEventsUntil([&] { return !d.isVisible(); }));
    });
    EXPECT_EQ(ui.informations(), QStringList{"\nThe file \"gone.xlsx\" could not be read: it is damaged."});

    // The dialog ends as a Cancel would: the exclusion wizard adds no word of its own.
    Import_Excel &dlg = app->sheetImport;
    {
        // No button is pressed here. The dialog ends by itself when the read fails, and still has
        // to return 0.
        ScriptedModal s("Import_Excel", [&](QDialog &) { ASSERT_TRUE(serveEventsUntil([&] { return !dlg.Busy(); })); });
        EXPECT_EQ(dlg.Open_excel_Wnd(cases[0].book, "EX"), 0);
    }
    onExclusionNumbers([&](Exclusion_Wizard &w) {
        ui.clear();
        loadExclusionNumbers(w, cases[4].book, [&](Import_Excel &) {});
        // Exactly one box: the dialog's own. The wizard's text about a corrupted file, seen when
        // an import fails after OK, must not follow it.
        EXPECT_EQ(ui.informations(), QStringList{"\nThe file \"junk.xlsx\" could not be read: it is damaged."});
        EXPECT_TRUE(w.m_ex_num_list_Data->isEmpty());
    });
}

TEST_F(SheetImportTest, TheFirstVisibleSheetIsPreselectedAndHiddenSheetsAreMarked)
{
    const QString book = python("hidden.xlsx",
                                "wb = openpyxl.Workbook()\n"
                                "old = wb.active; old.title = 'Old'; old.append(['Old numbers']); old.append(['111111'])\n"
                                "old.sheet_state = 'hidden'\n"
                                "secret = wb.create_sheet('Secret'); secret.append(['Secret']); secret.sheet_state = 'veryHidden'\n"
                                "live = wb.create_sheet('Live'); live.append(['Mobile', 'Name']); live.append(['+447911123456', 'Anna'])\n"
                                "wb.active = 2\n"
                                "wb.save(sys.argv[1])\n");
    // Both kinds of hiding, "hidden" and "veryHidden", get the same mark, and the sheets keep
    // their order in the workbook.
    const QStringList listed{"Old (hidden)", "Secret (hidden)", "Live"};
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        EXPECT_EQ(items(d.Sheet_ComboBox), listed);
        // Index 2 is the first sheet without the mark, and the global, which counts from 1, has to
        // follow the preselection to 3. Otherwise the titles would come from one sheet and the
        // rows from another.
        EXPECT_EQ(d.Sheet_ComboBox->currentIndex(), 2);
        EXPECT_EQ(Excel_Sheet_Number, 3);
        EXPECT_EQ(titles(d.ListData), (QStringList{"Mobile", "Name"}));
        // A hidden sheet can still be chosen.
        chooseSheet(d, 0);
        EXPECT_EQ(titles(d.ListData), QStringList{"Old numbers"});
        // Going back must replace the columns of the hidden sheet. If its sheet number stuck,
        // 111111 would be imported below.
        chooseSheet(d, 2);
        tick(d.ListData, {0});
        importNow(d);
    });
    EXPECT_EQ(numbers(gsm()), QStringList{"+447911123456"});

    // The wizard marks them too, and leaves the choice to the user.
    gsm_and_none = 1;
    // The import above left a row in the list, so opening the wizard brings up the question about
    // clearing.
    ScriptedModal append("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 0, book);
        EXPECT_EQ(items(w.Sheet_ComboBox), listed);
        // An index of -1 means that no entry is selected, unlike in the dialog above.
        EXPECT_EQ(w.Sheet_ComboBox->currentIndex(), -1);
        press(w, "cancel_btn");
    });
}

// Clearing is agreed to before the dialog opens but carried out only with the first rows that
// really arrive. Each step on the way there checks that the list is still whole.
TEST_F(SheetImportTest, ClearTheListFirstTakesEffectWhenTheRowsArrive)
{
    const QString book = python("people.xlsx", kPeople);
    // The first row is a good number and the second cannot be resolved. With the header box
    // cleared, the import has a valid row in hand when it fails, and even that must not set off
    // the clearing.
    const QString failing = handMade("range.xlsx", "<sheetData><row><c r=\"A1\"><v>447911000001</v></c></row>"
                                                   "<row><c r=\"A2\" t=\"s\"><v>-1</v></c></row></sheetData>");
    gsm_and_none = 1;
    gsm().Create_Num_Msg_List("111", "old");
    gsm().Create_Num_Msg_List("222", "old");
    const QStringList old{"222", "111"};
    // The list as the user sees it: rows, table and count.
    const auto unchanged = [&](const char *where) {
        EXPECT_EQ(numbers(gsm()), old) << where;
        EXPECT_EQ(gsm().idTableView()->model()->rowCount(), 2) << where;
        EXPECT_EQ(gsm()._gsm_list_count->text(), "Total Numbers : 2") << where;
    };
    ScriptedModal clearFirst("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });

    // Cancel: the list was never emptied.
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        unchanged("the dialog open");
        tick(d.ListData, {0});
        pressButton(d, "Cancel");
    });
    unchanged("after Cancel");
    // A read that fails on the way: the list as it was.
    ui.clear();
    loadNumbers(gsm(), failing, [&](Import_Excel &d) {
        d.contains_header->setChecked(false);
        tick(d.ListData, {0});
        importNow(d);
    });
    unchanged("after a failed read");
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Load_Failure_Text()});
    // An import: the old rows go once the new ones come.
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        tick(d.ListData, {0});
        unchanged("the columns ticked");
        importNow(d);
    });
    // Two old rows are replaced by two new ones, so the label's count alone would prove nothing;
    // the numbers show the exchange. The third cell is a word and is refused.
    EXPECT_EQ(numbers(gsm()), (QStringList{"07700900123", "447911123456"}));
    EXPECT_EQ(gsm()._gsm_list_count->text(), "Total Numbers : 2");

    // The wizard, the same way.
    gsm().Create_Num_Msg_List("333", "old");
    const QStringList before = numbers(gsm());
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 0, book);
        chooseSheet(w, 0);
        EXPECT_EQ(numbers(gsm()), before) << "the wizard open";
        EXPECT_EQ(gsm().idTableView()->model()->rowCount(), 3);
        press(w, "cancel_btn");
    });
    EXPECT_EQ(numbers(gsm()), before);
    // Column 0 gives the numbers and column 1 the messages. The row with the empty name is still
    // imported, with an empty message, and "Carl" drops out together with its invalid number. The
    // row 333 goes as well, since the old rows are now cleared.
    EXPECT_EQ(twoColumns(gsm(), book, 0, 1), 1);
    EXPECT_EQ(numbers(gsm()), (QStringList{"07700900123", "447911123456"}));
    EXPECT_EQ(messages(gsm()), (QStringList{"", "Anna"}));
}

TEST_F(SheetImportTest, TheFileFieldsShowThePathAndTakeNoTyping)
{
    const QString book = python("people.xlsx", kPeople);
    // Shared by the dialog and the wizard, so that both fields are held to the same look and
    // behaviour.
    const auto check = [](QLineEdit *field, const QString &path) {
        EXPECT_EQ(field->text(), path);
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus) << "no Tab stop";
        // It looks like a display: the window's background, not an input's.
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Base),
                  field->palette().color(QPalette::Active, QPalette::Window));
        // The field gets the focus on purpose, as a mouse click could give it, so that the keys
        // below test the read-only state and not merely a lack of focus.
        field->setFocus();
        // One key would insert and the other would delete, which are the two ways typing could
        // change the path. A line edit inserts the text carried by the event, so X needs its "x",
        // while Backspace works by its key code.
        for (const int key : {int(Qt::Key_X), int(Qt::Key_Backspace)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_X ? QStringLiteral("x") : QString());
            QCoreApplication::sendEvent(field, &press);
        }
        EXPECT_EQ(field->text(), path) << "typing changes nothing";
    };
    loadNumbers(gsm(), book, [&](Import_Excel &d) {
        check(d.file_path, book);
        pressButton(d, "Cancel");
    });
    gsm_and_none = 1;
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 0, book);
        check(w.file_path, book);
        press(w, "cancel_btn");
    });
}
