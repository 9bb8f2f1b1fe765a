// The spreadsheet message wizard from the main windows' button: its screens
// and checks, kind 0 (number and message columns), kind 1 (column tags, the
// preview, a second number column), the 50,000-row limit, a failing and a
// cancelled import.
#include "Sheet_Import_Support.h"

#include "core/Number_File_Reader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextCursor>

using testsupport::pressButton;
using testsupport::ScriptedModal;

namespace {

const QString kOrders = QStringLiteral(
    "wb = openpyxl.Workbook()\n"
    "ws = wb.active; ws.title = 'Orders'\n"
    "ws.append(['Mobile', 'Name', 'Order', 'Other phone (home or office)', 'Due'])\n"
    "ws.append(['+44 7911 123456', 'Anna', 'A-17', 447700900123.0, datetime.date(2024, 5, 1)])\n"
    "ws.append(['07700 900124', 'Ben <COL-3>', 'B-2', None, None])\n"
    "ws.append(['no number', 'Carl', 'C-3', None, None])\n"
    "wb.create_sheet('Spare')\n"
    "wb.save(sys.argv[1])\n");

} // namespace

TEST_F(SheetImportTest, WizardScreensAndTheirChecks)
{
    const QString book = python("orders.xlsx", kOrders);
    gsm_and_none = 1;
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        EXPECT_EQ(w.cancel_back_btn->text(), "Close");
        EXPECT_FALSE(w.cancel_btn->isVisible());
        EXPECT_TRUE(w.Excel_SMS_Info->isVisible());
        press(w, "ok_btn");
        EXPECT_EQ(next_counter, 1);
        EXPECT_EQ(w.ok_btn->text(), "Finish");
        EXPECT_EQ(w.cancel_back_btn->text(), "Back");
        EXPECT_TRUE(w.cancel_btn->isVisible());
        EXPECT_EQ(w.Other_SMS_Info_label->text(), w.browse_info_msg);
        EXPECT_FALSE(w.Sheet_ComboBox->isVisible()) << "the sheet part waits for Browse";
        ui.clear();
        press(w, "ok_btn");
        EXPECT_EQ(ui.informations(), QStringList{"\nPlease select a valid file path."});

        // Browse; the user must choose a sheet, then both columns.
        ui.queueOpenPath(book);
        press(w, "Browse");
        waitIdle(w);
        EXPECT_EQ(ui.panelTypes().last(), "xlsx,XLSX");
        EXPECT_TRUE(w.Sheet_ComboBox->isVisible());
        EXPECT_EQ(w.sheet_label->text(), w.sheet_label_str);
        EXPECT_EQ(w.Sheet_ComboBox->count(), 2);
        EXPECT_EQ(w.Sheet_ComboBox->currentIndex(), -1);
        const QStringList checks[] = {{"\nPlease select a sheet."}, {"\nPlease select a valid sheet there is no column."},
                                      {"\nPlease select a column for Mobile number."},
                                      {"\nPlease select a column for Message."}};
        ui.clear();
        press(w, "ok_btn");
        chooseSheet(w, 1); // a sheet without rows: no column
        press(w, "ok_btn");
        chooseSheet(w, 0);
        EXPECT_EQ(w.Number_ComboBox->count(), 5);
        EXPECT_EQ(w.Number_ComboBox->currentIndex(), -1);
        press(w, "ok_btn");
        w.Number_ComboBox->setCurrentIndex(0);
        press(w, "ok_btn");
        EXPECT_EQ(ui.informations(), checks[0] + checks[1] + checks[2] + checks[3]);
        EXPECT_TRUE(w.isVisible());

        // Back to screen 0 empties the path; Continue shows the browse screen
        // without the sheet part.
        press(w, "cancel_back_btn");
        EXPECT_EQ(next_counter, 0);
        EXPECT_TRUE(w.file_path->text().isEmpty());
        EXPECT_EQ(w.cancel_back_btn->text(), "Close");
        press(w, "Radio_Dyn_Pers_SMS");
        press(w, "ok_btn");
        EXPECT_EQ(w.ok_btn->text(), "Next");
        EXPECT_EQ(w.Other_SMS_Info_label->text(), w.browse_info_msg_2);
        EXPECT_FALSE(w.brws_page_dyn_sms->isVisible());
        ui.clear();
        press(w, "ok_btn");
        EXPECT_EQ(ui.informations(), QStringList{"\nPlease select a valid file path."});
        press(w, "cancel_btn");
    });

    // Kind 1: the column list, Next to the template with its tag list, the
    // preview with titles, Use Column; Back to screen 1.
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 1, book);
        EXPECT_EQ(w.sheet_label->text(), w.sheet_label_str_2);
        chooseSheet(w, 0);
        ASSERT_EQ(w.ListData->count(), 5);
        ui.clear();
        press(w, "ok_btn");
        EXPECT_EQ(ui.informations(), QStringList{"\nNo column is selected."});
        press(w, "_select_unselect_Chk");
        EXPECT_EQ(w.ListData->tickedRows().size(), 5);
        w.ListData->setTicked(2, false);
        EXPECT_FALSE(w._select_unselect_Chk->isChecked()) << "the box follows the ticks";
        press(w, "_select_unselect_Chk");
        press(w, "_select_unselect_Chk");
        EXPECT_TRUE(w.ListData->tickedRows().isEmpty());
        w.ListData->setTicked(0, true);
        press(w, "ok_btn");
        EXPECT_EQ(next_counter, 2);
        EXPECT_TRUE(w.final_dyn_sms->isVisible());
        ASSERT_EQ(w.DynSMSListData->count(), 5);
        EXPECT_EQ(w.Get_Item_Text(2, "Number"), "3");
        EXPECT_EQ(w.Get_Item_Text(2, "Message"), "Order");
        EXPECT_EQ(w.Get_Item_Text(2, "Date"), "<COL-3>");
        EXPECT_EQ(w.Get_Item_Text(9, "Date"), "");
        // The tag list shows its numbers, titles and tags whole.
        {
            QHeaderView *h = w.DynSMSColList->horizontalHeader();
            const QFontMetrics fm = w.DynSMSColList->fontMetrics();
            QAbstractItemModel *m = w.DynSMSColList->model();
            for (int c = 0; c < m->columnCount(); ++c)
                for (int r = 0; r < m->rowCount(); ++r) {
                    const QString text = m->index(r, c).data().toString();
                    EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(text)) << text.toStdString();
                }
        }

        ui.clear();
        press(w, "ok_btn");
        press(w, "Preview_SMS");
        w.DynSMSColList->clearSelection();
        press(w, "Use_Col");
        w.DynSMSColList->selectAll();
        press(w, "Use_Col");
        EXPECT_EQ(ui.informations(),
                  (QStringList{"\nPlease enter some text message.", "\nPlease enter some text message.",
                               "\nPlease select at least one record from the column list to continue.",
                               "\nPlease select only one record to continue."}));
        w._messageEdit->setPlainText("Hello ");
        w._messageEdit->moveCursor(QTextCursor::End);
        w.DynSMSColList->selectRow(1);
        press(w, "Use_Col");
        EXPECT_EQ(w._messageEdit->toPlainText(), "Hello <COL-2>");
        w._messageEdit->insertPlainText(", <col-3> <COL-7>");
        ui.clear();
        press(w, "Preview_SMS");
        EXPECT_EQ(ui.informations(), QStringList{"\nHello Name, Order <COL-7>"});

        press(w, "cancel_back_btn");
        EXPECT_EQ(next_counter, 1);
        EXPECT_TRUE(w.brws_page_dyn_sms->isVisible());
        EXPECT_EQ(w.ok_btn->text(), "Next");
        press(w, "cancel_back_btn");
        press(w, "cancel_back_btn"); // Close
    });
    EXPECT_TRUE(numbers(gsm()).isEmpty());
}

TEST_F(SheetImportTest, WizardNumberAndMessageColumns)
{
    const QString book = python("orders.xlsx", kOrders);
    gsm_and_none = 2; // whichever window opens it, the rows go to the current mode's list
    android()._Skip_Duplicate_Chk->setChecked(true);
    EXPECT_EQ(twoColumns(gsm(), book, 0, 2), 1);
    EXPECT_EQ(numbers(android()), (QStringList{"07700900124", "+447911123456"}));
    EXPECT_EQ(messages(android()), (QStringList{"B-2", "A-17"}));
    EXPECT_TRUE(numbers(gsm()).isEmpty());
    EXPECT_EQ(TOT_PROC, 4) << "the title row is read and refused like any cell";
    EXPECT_EQ(TOT, 2);
    EXPECT_TRUE(ui.informations().isEmpty());

    // Messages longer than 1600 units are kept whole, an emoji at the 1600th
    // unit too; nothing admitted: the summary.
    const QString longOnes = python("long.xlsx",
                                    "wb = openpyxl.Workbook(); ws = wb.active\n"
                                    "ws.append(['+447911000001', 'a' * 1599 + '\\U0001F600' + 'tail'])\n"
                                    "ws.append(['+447911000002', 'b' * 2000])\n"
                                    "wb.save(sys.argv[1])\n");
    ScriptedModal append("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    twoColumns(android(), longOnes, 0, 1);
    ASSERT_EQ(numbers(android()).size(), 4);
    EXPECT_EQ(messages(android())[0], QString(2000, 'b'));
    EXPECT_EQ(messages(android())[1], QString(1599, 'a') + QString::fromUtf8("\U0001F600") + "tail");
    ui.clear();
    twoColumns(android(), longOnes, 0, 1);
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(2, 2, 2, 0)}) << "all duplicates";
}

TEST_F(SheetImportTest, WizardPersonalisedMessagesFromColumnTags)
{
    const QString book = python("orders.xlsx", kOrders);
    gsm_and_none = 1;
    gsm()._messageEdit->setPlainText("composer text");
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 1, book);
        chooseSheet(w, 0);
        w.ListData->setTicked(0, true);
        w.ListData->setTicked(3, true); // a second number column
        press(w, "ok_btn");
        w._messageEdit->setPlainText("Dear <col-2>, order <COL-3> is due <COL-5>. <COL-9>");
        finish(w);
    });
    // Per row: the first column's number, then the second's, each on top;
    // both get the same message. A cell's "<COL-3>" is not filled in; a tag
    // beyond the sheet's columns stays as typed; the float reads as shown.
    EXPECT_EQ(numbers(gsm()), (QStringList{"07700900124", "447700900123", "+447911123456"}));
    EXPECT_EQ(messages(gsm()), (QStringList{"Dear Ben <COL-3>, order B-2 is due . <COL-9>",
                                            "Dear Anna, order A-17 is due 2024-05-01. <COL-9>",
                                            "Dear Anna, order A-17 is due 2024-05-01. <COL-9>"}));
    EXPECT_TRUE(ui.informations().isEmpty());
}

TEST_F(SheetImportTest, WizardUsesTheFirst50000RowsAndAFailedReadAddsNothing)
{
    const QString big = python("big.xlsx",
                               "wb = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True})\n"
                               "ws = wb.add_worksheet()\n"
                               "for r in range(50001):\n"
                               "    ws.write_string(r, 0, '+4479%08d' % r)\n"
                               "    ws.write_string(r, 1, 'm%d' % r)\n"
                               "wb.close()\n");
    gsm_and_none = 1;
    twoColumns(gsm(), big, 0, 1);
    ASSERT_EQ(numbers(gsm()).size(), 50000);
    EXPECT_EQ(numbers(gsm()).first(), "+447900049999");
    EXPECT_EQ(messages(gsm()).first(), "m49999");
    // The end says what was left out.
    EXPECT_EQ(ui.informations(), QStringList{"\nOnly the first 50,000 rows of the sheet were read: 1 row was left out."});

    // Cancelled after "clear the list first": the rows come back.
    ScriptedModal clearFirst("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 0, big);
        press(w, "cancel_btn");
    });
    EXPECT_EQ(numbers(gsm()).size(), 50000);

    // A sheet whose row after 40,000 good ones (60,000 cells) holds a cell
    // that cannot be placed: nothing stays.
    QByteArray rows = "<sheetData>";
    for (int r = 1; r <= 40000; ++r)
        rows += "<row><c r=\"A" + QByteArray::number(r) + "\"><v>44791" + QByteArray::number(1000000 + r)
              + "</v></c><c r=\"B" + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    const QString broken = handMade("broken.xlsx", rows + "<row><c r=\"A40001\" t=\"s\"><v>-1</v></c></row></sheetData>");
    ui.clear();
    withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
        browse(w, 1, broken);
        chooseSheet(w, 0);
        w.ListData->setTicked(0, true);
        press(w, "ok_btn");
        w._messageEdit->setPlainText("<COL-2>");
        finish(w);
    });
    EXPECT_EQ(numbers(gsm()).size(), 50000) << "the old rows, none of the broken sheet's";
    EXPECT_EQ(numbers(gsm()).first(), "+447900049999");
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Load_Failure_Text()});
}

TEST_F(SheetImportTest, WizardLeftOutRowsFollowTheSummaryAndAnUnreadableWorkbookClosesIt)
{
    // 50,002 rows, none of them a number: the summary, then the rows left out.
    const QString words = python("words.xlsx",
                                 "wb = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True})\n"
                                 "ws = wb.add_worksheet()\n"
                                 "for r in range(50002):\n"
                                 "    ws.write_string(r, 0, 'word')\n"
                                 "wb.close()\n");
    gsm_and_none = 1;
    twoColumns(gsm(), words, 0, 0);
    EXPECT_EQ(TOT, 0);
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Import_Summary_Text(TOT_PROC, 0, 0, 0)
                                             + "\nOnly the first 50,000 rows of the sheet were read: 2 rows were left out."});

    // A file that is no workbook at Browse, a sheet that cannot be read when
    // chosen: told, and the wizard closes; the list stays as it was.
    gsm().Create_Num_Msg_List("111", "old");
    ScriptedModal clearFirst("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
    const QString text = tmp.writeFile("notes.xlsx", "Mobile,Message\n");
    QMap<QString, QByteArray> parts = xlsxtest::workbookParts("", {});
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = "<worksheet><sheetData><row><c r=\"A1\"><v>1";
    const QString cut = xlsxtest::makePackage(tmp.root() + "/cut.xlsx", parts);
    for (const auto &[book, reason] : {std::pair{text, "it is not an Excel workbook (.xlsx)."}, std::pair{cut, "it is damaged."}}) {
        ui.clear();
        withWizard(gsm(), [&](Excel_Dynamic_Msg &w) {
            browse(w, 1, book);
            if (w.isVisible())
                chooseSheet(w, 0);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(ui.informations(),
                  QStringList{QStringLiteral("\nThe file \"%1\" could not be read: %2").arg(QFileInfo(book).fileName(), reason)});
        EXPECT_EQ(numbers(gsm()), QStringList{"111"});
    }
}
