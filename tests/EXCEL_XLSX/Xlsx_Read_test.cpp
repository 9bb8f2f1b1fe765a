// The reader: header row and column count, rows, cell kinds, dates, and
// workbooks made by openpyxl and xlsxwriter.
#include "XlsxTestSupport.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/XlsxDates.h"
#include "core/Globals.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unicode/locid.h>

using namespace xlsxtest;

namespace {

// Makes the ICU default locale en_US for the test's duration.
class EnglishLocale {
public:
    // The member initialiser takes the old default before the body replaces it, so the destructor
    // can put it back. Tests that expect month names, weekday names or AM/PM in English declare
    // this guard first; as a local it is then destroyed last, after the renderer or the loaded
    // workbook has been used.
    EnglishLocale() : m_old(icu::Locale::getDefault())
    {
        // ICU calls do nothing when the status passed in already holds a failure, so it has to
        // start at U_ZERO_ERROR.
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), st);
    }
    // Runs also when an ASSERT leaves the test early, so a changed locale does not leak into the
    // tests that follow in the same process.
    ~EnglishLocale()
    {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale::setDefault(m_old, st);
    }

private:
    icu::Locale m_old;
};

// A cell's s attribute is a zero-based index into these cellXfs, not a format id. So s="1" leads
// to built-in 14, s="2" to the custom date and time 164, s="3" to the plain number format 165,
// s="4" to built-in 22, and s="5" to an entry that names no format. There are six entries, which
// makes s="9" out of range.
const QByteArray kStylesWithDates =
    "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd h:mm:ss\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"22\"/><xf/></cellXfs></styleSheet>";

// The full import sequence on static state. The call with true unpacks and loads the workbook, the
// global Excel_Sheet_Number picks the sheet counting from 1, the header read settles
// Excel_Sheet_Columns, and the call with false returns the rows. The sheet number stays at 1
// afterwards, so a test that wants another sheet sets it itself.
SheetRows loadAndReadAll(const QString &path)
{
    SpreadsheetWriter::ReadWorkbook(path, true);
    Excel_Sheet_Number = 1;
    SpreadsheetWriter::ReadData_only_column();
    return SpreadsheetWriter::ReadWorkbook(path, false);
}

} // namespace

TEST(SpreadsheetReaderTest, ColumnHelpers)
{
    // The letters before the first digit are the column part of a cell reference.
    EXPECT_EQ(Get_Column_Char_Str(QStringLiteral("AB12")), QStringLiteral("AB"));
    EXPECT_EQ(Get_Column_Char_Str(QStringLiteral("A10")), QStringLiteral("A"));
    // The second argument is the character code that counts as zero. With 65, the code of "A", the
    // index starts at 0; with 64 it starts at 1. "ZZ" from 65 is 26 * 26 + 25 = 701, and "XFD"
    // from 64 is 24 * 676 + 6 * 26 + 4 = 16384.
    EXPECT_EQ(Get_Col_index(QStringLiteral("A"), 65), 0);
    EXPECT_EQ(Get_Col_index(QStringLiteral("Z"), 65), 25);
    EXPECT_EQ(Get_Col_index(QStringLiteral("AA"), 65), 26);
    EXPECT_EQ(Get_Col_index(QStringLiteral("ZZ"), 65), 701);
    EXPECT_EQ(Get_Col_index(QStringLiteral("A"), 64), 1);
    EXPECT_EQ(Get_Col_index(QStringLiteral("AA"), 64), 27);
    EXPECT_EQ(Get_Col_index(QStringLiteral("XFD"), 64), 16384);
    // XFE would be 16385, one past the last column of a sheet, and "A1" holds a digit. Both give
    // -1, not a number that a caller could take for a column.
    EXPECT_EQ(Get_Col_index(QStringLiteral("XFE"), 64), -1);
    EXPECT_EQ(Get_Col_index(QStringLiteral("A1"), 64), -1);
    EXPECT_EQ(Asc_Val(QStringLiteral("A")), 65);
}

TEST(SpreadsheetReaderTest, DimensionAndCellsGiveTheColumnCount)
{
    Env env;
    // An empty titles list means that the header read must return no row at all, which differs
    // from a row of filled-in names.
    struct Case {
        QByteArray sheet;
        int columns;
        QStringList titles;
    };
    // The count is the end column of the dimension, not its width: B2:D9 gives 4 because D is the
    // fourth column, though the range spans three. Gaps in the header take "Untitled Column n"
    // with n counted from 1. The header is the first row present, whatever its number: in the last
    // case row 5 supplies it, and A5, which has no cell, becomes "Untitled Column 1".
    const QList<Case> cases = {
        {"<dimension ref=\"A1:C10\"/><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row></sheetData>",
         3, {"Name", "Untitled Column 2", "Phone"}},
        {"<dimension ref=\"B2:D9\"/><sheetData/>", 4, {}},
        {"<dimension ref=\"A10:C20\"/><sheetData/>", 3, {}},
        {"<dimension ref=\"A1\"/><sheetData><row><c r=\"A1\"><v>7</v></c></row></sheetData>", 1, {"7"}},
        {"<dimension ref=\"AA1:AB5\"/><sheetData/>", 28, {}},
        // A dimension that says less than the cells present.
        {"<dimension ref=\"A1\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"D1\"><v>4</v></c></row></sheetData>",
         4, {"1", "Untitled Column 2", "Untitled Column 3", "4"}},
        // A dimension beyond XFD is left to the cells.
        {"<dimension ref=\"A1:XFE3\"/><sheetData><row r=\"1\"><c r=\"B1\"><v>2</v></c></row></sheetData>",
         2, {"Untitled Column 1", "2"}},
        // No dimension at all.
        {"<sheetData><row r=\"5\"><c r=\"B5\" t=\"s\"><v>1</v></c></row><row r=\"6\"><c r=\"A6\"><v>1</v></c></row></sheetData>",
         2, {"Untitled Column 1", "Phone"}},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const QString path = makePackage(env.path(QStringLiteral("d%1.xlsx").arg(i)),
                                         workbookParts(cases[i].sheet, {QStringLiteral("Name"), QStringLiteral("Phone")}));
        // The load alone is enough for the sheet names; the header read further down needs the
        // sheet number set before it, since it takes the sheet from that global.
        SpreadsheetWriter::ReadWorkbook(path, true);
        ASSERT_TRUE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());
        EXPECT_EQ(SpreadsheetWriter::Read_Sheet_Name(), QStringList{QStringLiteral("Data")});
        Excel_Sheet_Number = 1;
        const SheetRows header = SpreadsheetWriter::ReadData_only_column();
        EXPECT_EQ(Excel_Sheet_Columns, cases[i].columns) << i;
        // A dimension without rows still sets the column count, so that is checked before the two
        // outcomes for the titles part.
        if (cases[i].titles.isEmpty()) {
            EXPECT_TRUE(header.isEmpty()) << i;
        } else {
            ASSERT_EQ(header.size(), 1) << i;
            EXPECT_EQ(header[0], cases[i].titles) << i;
        }
    }
}

TEST(SpreadsheetReaderTest, RowsAndCellKinds)
{
    Env env;
    // The last cell of row 7 has no reference and so takes the column after C7, which is D, with
    // shared string 4, "follows". The phonetic run in A7 must not join "Rich text". In the last
    // row A8 asks for string 5 of five, B8 has no value, C8 and D8 give their stored results and
    // not their formulas, and _x000D_ is decoded to a carriage return.
    const QByteArray sheet =
        "<dimension ref=\"A1:D7\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"b\"><v>2</v></c><c r=\"D3\" t=\"b\"/></row>"
        "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><r><t>Rich </t></r><r><t>text</t></r><rPh><t>PHONETIC</t></rPh></is></c>"
        "<c r=\"B7\" t=\"e\"><v>#N/A</v></c><c r=\"C7\"><v>1234.5</v></c><c t=\"s\"><v>4</v></c></row>"
        "<row><c r=\"A8\" t=\"s\"><v>5</v></c><c r=\"B8\" t=\"s\"/><c r=\"C8\"><f>1+1</f><v>2</v></c><c r=\"D8\" t=\"str\"><f>A1</f><v>x_x000D_y</v></c></row>"
        "</sheetData>";
    const QString path = makePackage(env.path(QStringLiteral("kinds.xlsx")),
                                     workbookParts(sheet, {"Number", "Message", "C", "D", "follows"}));
    const SheetRows rows = loadAndReadAll(path);
    ASSERT_EQ(rows.size(), 4); // rows 1, 3, 7 and 8 with nothing between
    EXPECT_EQ(rows[0], (QStringList{"Number", "Message", "C", "D"}));
    // A boolean cell is true for 1; both 0 and 2 read as false. D3 has no value, so the row ends
    // after C3 and has three entries.
    EXPECT_EQ(rows[1], (QStringList{"true", "false", "false"})) << "cut after the last non-empty cell";
    EXPECT_EQ(rows[2], (QStringList{"Rich text", "#N/A", "1234.5", "follows"}));
    // An index equal to the count of strings names no string.
    EXPECT_EQ(rows[3], (QStringList{"", "", "2", "x\ry"}));
}

TEST(SpreadsheetReaderTest, ReadFailuresTravelToTheCaller)
{
    Env env;
    // In turn: a column past XFD, a reference whose digits come before its letters, a negative
    // shared string index, and style 9 where the styles part has six entries. A shared string
    // index that is merely too high by one is treated more mildly and reads as an empty text, as
    // the test of the cell kinds shows.
    const QList<QByteArray> bad = {
        "<sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row><c r=\"1A\"><v>1</v></c></row></sheetData>",
        "<sheetData><row><c r=\"A1\" t=\"s\"><v>-1</v></c></row></sheetData>",
        "<sheetData><row><c r=\"A1\" s=\"9\"><v>1</v></c></row></sheetData>",
    };
    for (int i = 0; i < bad.size(); ++i) {
        const QString path = makePackage(env.path(QStringLiteral("bad%1.xlsx").arg(i)),
                                         workbookParts(bad[i], {"a"}, kStylesWithDates));
        // The load stands outside EXPECT_THROW, so it has to succeed on these sheets; the range
        // error belongs to the row read below.
        SpreadsheetWriter::ReadWorkbook(path, true);
        Excel_Sheet_Number = 1;
        EXPECT_THROW(SpreadsheetWriter::ReadWorkbook(path, false), SheetRangeError) << i;
    }
    // A sheet part that breaks off in its first row is logged and reads as nothing.
    testsupport::LogCapture log;
    // The text ends inside the first cell, so no row is ever completed and the result is empty.
    // Unlike the range errors above, this fault does not throw: loadAndReadAll returns normally
    // and the log carries the message.
    const QString broken = makePackage(env.path(QStringLiteral("broken.xlsx")),
                                       workbookParts("<sheetData><row><c r=\"A1\"><v>1</v>", {}));
    EXPECT_TRUE(loadAndReadAll(broken).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Error: ")));
}

TEST(SpreadsheetReaderTest, MissingStylesMeanGeneral)
{
    Env env;
    // No styles are passed here, and s="3" then counts as General instead of raising the range
    // error that an index beyond an existing table gives. 43831 stays a number and does not become
    // a date.
    auto parts = workbookParts("<sheetData><row><c r=\"A1\" s=\"3\"><v>43831</v></c></row></sheetData>", {});
    const SheetRows rows = loadAndReadAll(makePackage(env.path(QStringLiteral("nostyles.xlsx")), parts));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QStringList{"43831"});
}

TEST(SpreadsheetReaderTest, DateCellsAreRendered)
{
    EnglishLocale english;
    Env env;
    // B1 shows how the time comes about: 0.5625 * 24 is 13.5 hours, so 13:30:00. C1 has a plain
    // number format and keeps all its digits, not rounded to two places. E1 is a shared string
    // whose text happens to be 43831; its cell type outranks the date style. G1 is negative and
    // stays as written.
    const QByteArray sheet =
        "<sheetData><row>"
        "<c r=\"A1\" s=\"1\"><v>43831</v></c>"
        "<c r=\"B1\" s=\"2\"><v>45000.5625</v></c>"
        "<c r=\"C1\" s=\"3\"><v>45000.5625</v></c>"
        "<c r=\"D1\" s=\"4\"><v>43831.5</v></c>"
        "<c r=\"E1\" s=\"1\" t=\"s\"><v>0</v></c>"
        "<c r=\"F1\" s=\"5\"><v>43831</v></c>"
        "<c r=\"G1\" s=\"1\"><v>-1</v></c>"
        "</row></sheetData>";
    const SheetRows rows = loadAndReadAll(makePackage(env.path(QStringLiteral("dates.xlsx")),
                                                      workbookParts(sheet, {"43831"}, kStylesWithDates)));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"01-01-2020", "2023-03-15 13:30:00", "45000.5625", "01-01-2020 12:00", "43831",
                                    "43831", "-1"}));
}

TEST(SpreadsheetReaderTest, FormatCodesBecomeDatePatterns)
{
    // The hard part is the letter m, which means minutes next to hours or seconds and months
    // elsewhere: "h:mm" keeps mm while "dd/mm/yyyy" gets MM. An h becomes H, the 24-hour field,
    // unless AM/PM is present. Locale tags and the ";@" section are dropped, quoted text goes into
    // single quotes together with the blanks around it, and a code without date fields gives an
    // empty pattern.
    const QList<QPair<const char *, const char *>> cases = {
        {"[$-409]d-mmm-yy;@", "d-MMM-yy"},
        {"dd/mm/yyyy", "dd/MM/yyyy"},
        {"h:mm", "H:mm"},
        {"mm:ss", "mm:ss"},
        {"dddd, mmmm dd, yyyy", "EEEE, MMMM dd, yyyy"},
        {"h:mm AM/PM", "h:mm a"},
        {"yyyy-mm-dd h:mm:ss", "yyyy-MM-dd H:mm:ss"},
        {"m/d/yy;@", "M/d/yy"},
        {"d \"de\" mmmm", "d' de 'MMMM"},
        {"mmm-yy", "MMM-yy"},
        {"0.00", ""},
        {"General", ""},
        {"#,##0", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(xlsxdates::codeToPattern(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(SpreadsheetReaderTest, SerialsShowWhatASpreadsheetProgramShows)
{
    EnglishLocale english;
    // One renderer serves the whole table, so whatever it keeps from one case must not change the
    // result of a later one, such as a plain time after an elapsed one.
    xlsxdates::Renderer r;
    // Takes the same two steps for each case: the format code is turned into a pattern, then the
    // serial, passed as text, is rendered with it.
    auto show = [&](const char *serial, const char *code) {
        return r.toText(QString::fromLatin1(serial), xlsxdates::codeToPattern(QString::fromLatin1(code)));
    };
    struct Case {
        const char *serial, *code, *shown;
    };
    // Serial 60 is 29 February 1900, a day the real calendar lacks but spreadsheets count. So 59
    // is 28 February, 61 is 1 March, and 1900 has 366 days, with 367 as 1 January 1901. Bracketed
    // hours run on past a day: 1.5 days are 36 hours. A serial that is negative, not a number or
    // as large as 2147483648 comes back as its own text.
    const QList<Case> cases = {
        {"1", "yyyy-mm-dd", "1900-01-01"},
        {"60.75", "yyyy-mm-dd hh:mm:ss.0", "1900-02-29 18:00:00.0"},
        {"59", "yyyy-mm-dd", "1900-02-28"},
        {"60", "yyyy-mm-dd", "1900-02-29"},
        {"61", "yyyy-mm-dd", "1900-03-01"},
        {"366", "yyyy-mm-dd", "1900-12-31"},
        {"367", "yyyy-mm-dd", "1901-01-01"},
        {"43831", "yyyy-mm-dd", "2020-01-01"},
        {"45000.5625", "yyyy-mm-dd h:mm:ss", "2023-03-15 13:30:00"},
        {"1", "dd-mm-yyyy", "01-01-1900"},           // built-in 14 as this program writes it
        {"367", "dd-mm-yyyy", "01-01-1901"},
        {"45000.5625", "h:mm", "13:30"},             // built-in 20
        {"43831.5", "dd-mm-yyyy h:mm", "01-01-2020 12:00"}, // built-in 22
        {"45000.5625", "mm:ss", "30:00"},
        {"45000.5625", "h:mm AM/PM", "1:30 PM"},
        {"0.25", "h:mm:ss AM/PM", "6:00:00 AM"},
        {"43831", "[$-409]d-mmm-yy;@", "1-Jan-20"},
        {"43831", "dddd, mmmm dd, yyyy", "Wednesday, January 01, 2020"},
        {"45000.99999999", "yyyy-mm-dd hh:mm:ss", "2023-03-16 00:00:00"},
        {"1.5", "[h]:mm:ss", "36:00:00"},
        // Fractions of a second as the format shows them, rounded there.
        {"0.0213599537037037", "mm:ss.0", "30:45.5"},               // built-in 47
        {"0.500002893518519", "hh:mm:ss.000", "12:00:00.250"},
        {"0.500002893518519", "hh:mm:ss", "12:00:00"},
        {"0.000694398148148148", "mm:ss.00", "01:00.00"},            // 59.996 s rounds up
        {"1.0000057870370", "[h]:mm:ss.0", "24:00:00.5"},
        {"-1", "yyyy-mm-dd", "-1"},
        {"2147483648", "yyyy-mm-dd", "2147483648"},
        {"abc", "yyyy-mm-dd", "abc"},
    };
    // The expected fractions follow from 86400 seconds in a day. 0.0213599537037037 is 1845.5
    // seconds, hence 30:45.5. 0.000694398148148148 is 59.996 seconds, which at two decimals rounds
    // up and has to carry into the minute as 01:00.00. 45000.99999999 is less than a thousandth of
    // a second before midnight and has to carry into the next day.
    for (const Case &c : cases)
        EXPECT_EQ(show(c.serial, c.code), QString::fromUtf8(c.shown)) << c.serial << " " << c.code;
    // A pattern without date or time fields leaves the text as it is.
    EXPECT_EQ(r.toText(QStringLiteral("12.5"), QStringLiteral("#.##")), QStringLiteral("12.5"));
    // Built-in ids through the instance: 14, 20, 22 and the time format 18.
    SpreadsheetWriter w;
    // Here the pattern comes from the id by way of the instance, not from a format code, and both
    // calls have to agree on its form.
    EXPECT_EQ(w.Excel_Xml_Date_To_String(QStringLiteral("43831"), w.Get_Date_Time_Format_String(14)), QStringLiteral("01-01-2020"));
    EXPECT_EQ(w.Excel_Xml_Date_To_String(QStringLiteral("45000.5625"), w.Get_Date_Time_Format_String(20)), QStringLiteral("13:30"));
    EXPECT_EQ(w.Excel_Xml_Date_To_String(QStringLiteral("0.5"), w.Get_Date_Time_Format_String(18)), QStringLiteral("12:00 PM"));
    // Neither id is a date format, so the pattern is empty, the same answer that codeToPattern
    // gives for a number format.
    EXPECT_EQ(w.Get_Date_Time_Format_String(0), QString());
    EXPECT_EQ(w.Get_Date_Time_Format_String(49), QString());
}

TEST(SpreadsheetReaderTest, WorkbooksMadeByOpenpyxlAndXlsxwriter)
{
    if (!havePython())
        GTEST_SKIP() << "no /usr/bin/python3";
    EnglishLocale english;
    Env env;
    const QString a = env.path(QStringLiteral("openpyxl.xlsx"));
    const QString b = env.path(QStringLiteral("xlsxwriter.xlsx"));
    // Some cells are there for their side effects. E3 has a font but no value, so it widens the
    // sheet to five columns without adding text to a row. C4 stands alone in its row. The first
    // number is a string and keeps its leading zero, while the second is a numeric cell.
    runPython(QStringLiteral(
        "import sys, datetime, openpyxl\n"
        "from openpyxl.styles import Font\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active; ws.title = 'People'\n"
        "ws.append(['Number', 'Message', 'When', 'Flag'])\n"
        "ws.append(['07911123456', 'Hi there', datetime.datetime(2020, 1, 1, 12, 0), True])\n"
        "ws.append([447911123456, '  padded', datetime.date(2023, 3, 15), False])\n"
        "ws['E3'].font = Font(bold=True)\n"
        "ws['C4'] = datetime.time(6, 30)\n"
        "ws2 = wb.create_sheet('Second')\n"
        "ws2['B2'] = 'only cell'\n"
        "wb.save(sys.argv[1])\n"), {a});
    // The same content is saved twice. In constant_memory mode xlsxwriter writes strings into the
    // sheet itself instead of the shared string table, so the two files take different ways
    // through the reader and must give equal rows.
    runPython(QStringLiteral(
        "import sys, datetime, xlsxwriter\n"
        "for path, opts in ((sys.argv[1], {}), (sys.argv[2], {'constant_memory': True})):\n"
        "    wb = xlsxwriter.Workbook(path, opts)\n"
        "    ws = wb.add_worksheet('Main')\n"
        "    bold = wb.add_format({'bold': True})\n"
        "    iso = wb.add_format({'num_format': 'yyyy-mm-dd hh:mm'})\n"
        "    ws.write_row(0, 0, ['Number', 'Message', 'When'])\n"
        "    ws.write_string(1, 0, '+447911123456')\n"
        "    ws.write_rich_string(1, 1, 'plain ', bold, 'bold', ' end')\n"
        "    ws.write_datetime(1, 2, datetime.datetime(2023, 3, 15, 13, 30), iso)\n"
        "    ws.write_blank(2, 1, None, bold)\n"
        "    ws.write_number(2, 0, 42)\n"
        "    ws.write_boolean(2, 2, True)\n"
        "    wb.add_worksheet('Other').write(0, 0, 'x')\n"
        "    wb.close()\n"),
        {b, env.path(QStringLiteral("constant.xlsx"))});

    SpreadsheetWriter::ReadWorkbook(a, true);
    ASSERT_TRUE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());
    EXPECT_EQ(SpreadsheetWriter::Read_Sheet_Name(), (QStringList{"People", "Second"}));
    Excel_Sheet_Number = 1;
    // The fifth title exists because of the empty styled cell E3; the rows below still end at
    // their last cell with text.
    EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0), (QStringList{"Number", "Message", "When", "Flag", "Untitled Column 5"}));
    SheetRows rows = SpreadsheetWriter::ReadWorkbook(a, false);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], (QStringList{"07911123456", "Hi there", "2020-01-01 12:00:00", "true"}));
    EXPECT_EQ(rows[2], (QStringList{"447911123456", "  padded", "2023-03-15", "false"}));
    // The time has no date part, and its format shows the hour without a leading zero.
    EXPECT_EQ(rows[3].value(2), QStringLiteral("6:30:00"));
    // Another sheet of the loaded workbook needs just a new number, not a second load. Its sole
    // cell is B2, so row 2 is the header and column A gets a made-up title.
    Excel_Sheet_Number = 2;
    EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0), (QStringList{"Untitled Column 1", "only cell"}));

    for (const QString &path : {b, env.path(QStringLiteral("constant.xlsx"))}) {
        SpreadsheetWriter::ReadWorkbook(path, true);
        EXPECT_EQ(SpreadsheetWriter::Read_Sheet_Name(), (QStringList{"Main", "Other"}));
        Excel_Sheet_Number = 1;
        EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0), (QStringList{"Number", "Message", "When"})) << qPrintable(path);
        rows = SpreadsheetWriter::ReadWorkbook(path, false);
        ASSERT_EQ(rows.size(), 3) << qPrintable(path);
        EXPECT_EQ(rows[1], (QStringList{"+447911123456", "plain bold end", "2023-03-15 13:30"})) << qPrintable(path);
        // The styled blank in the middle stays as an empty text, because dropping it would move
        // "true" into the wrong column. Blanks are cut only at the end of a row.
        EXPECT_EQ(rows[2], (QStringList{"42", "", "true"})) << qPrintable(path);
    }
}

TEST(SpreadsheetReaderTest, ALoadReplacesEverythingOfTheLastOne)
{
    Env env;
    const QString first = env.path(QStringLiteral("first.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(first, {{QStringLiteral("Number")}, {QStringLiteral("text")}}));
    // The cell points at shared string 0, and the next line takes away the part that would hold
    // it. Strings left over from the first workbook would show up here as "Number".
    auto parts = workbookParts("<sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", {});
    parts.remove(QStringLiteral("xl/sharedStrings.xml"));
    const QString second = makePackage(env.path(QStringLiteral("second.xlsx")), parts);
    SpreadsheetWriter::ReadWorkbook(first, true);
    // Taken before the second load, which gives the object a new folder and would make the old
    // path unreachable.
    const QString firstWork = spreadsheet->tmpDir();
    SpreadsheetWriter::ReadWorkbook(second, true);
    EXPECT_FALSE(QFileInfo::exists(firstWork));
    EXPECT_TRUE(spreadsheet->sharedStrings().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(spreadsheet->tmpDir() + QStringLiteral("/xl/sharedStrings.xml")));
    Excel_Sheet_Number = 1;
    SpreadsheetWriter::ReadData_only_column();
    // Index 0 equals the count of zero strings, so it names none. The row itself remains, as one
    // entry without cells.
    EXPECT_EQ(SpreadsheetWriter::ReadWorkbook(second, false), (SheetRows{QStringList{}}));
}

TEST(SpreadsheetReaderTest, AWideSheetCostsNothingPerRow)
{
    Env env;
    // One cell at XFD1 and many rows below it; and a dimension A1:XFD1 over
    // rows of two cells.
    QByteArray farCell = "<sheetData><row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>";
    // This sheet starts at row 2 and so has 2000 rows. The far-cell sheet has its row 1 as well
    // and comes to 2001, which is why the expected sizes differ below.
    QByteArray wideDimension = "<dimension ref=\"A1:XFD1\"/><sheetData>";
    for (int r = 2; r <= 2001; ++r) {
        farCell += "<row r=\"" + QByteArray::number(r) + "\"/>";
        wideDimension += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                       + "\"><v>7</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>8</v></c></row>";
    }
    farCell += "</sheetData>";
    wideDimension += "</sheetData>";
    for (const QByteArray &sheet : {farCell, wideDimension}) {
        const QString path = makePackage(env.path(QStringLiteral("wide.xlsx")), workbookParts(sheet, {}));
        SpreadsheetWriter::ReadWorkbook(path, true);
        Excel_Sheet_Number = 1;
        const SheetRows header = SpreadsheetWriter::ReadData_only_column();
        EXPECT_EQ(Excel_Sheet_Columns, 16384);
        ASSERT_EQ(header.size(), 1);
        // The header is the one row that is padded to the full width; 16384 titles are made once,
        // not per row.
        EXPECT_EQ(header[0].size(), 16384);
        const SheetRows rows = SpreadsheetWriter::ReadWorkbook(path, false);
        ASSERT_EQ(rows.size(), sheet == farCell ? 2001 : 2000);
        qsizetype cells = 0;
        // Counting starts after row 0, which in the far-cell sheet really is 16384 wide. The limit
        // is exact for the other sheet: 1999 remaining rows of two cells make 3998. Padded rows
        // would come to more than 32 million cells.
        for (int i = 1; i < rows.size(); ++i)
            cells += rows[i].size();
        EXPECT_LE(cells, 2 * (rows.size() - 1)) << "no row is as wide as the sheet";
        // The row read must leave the count of the header read in place.
        EXPECT_EQ(Excel_Sheet_Columns, 16384);
    }
}

TEST(SpreadsheetReaderTest, TheHeaderReadCountsTheCellsOfEveryRow)
{
    Env env;
    // The widest place differs from row to row: B in the first, D in the second, and the fifth in
    // the last, whose cells have no references and are counted by position, the empty ones
    // included.
    const QByteArray rows = "<row><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"
                            "<row><c r=\"A2\"><v>1</v></c><c r=\"D2\"><v>4</v></c></row>"
                            "<row><c><v>1</v></c><c/><c/><c/><c><v>5</v></c></row></sheetData>";
    // The second form claims two columns. The result has to be five both times, so neither the
    // dimension nor the first row may end the count.
    for (const QByteArray &head : {QByteArray("<sheetData>"), QByteArray("<dimension ref=\"A1:B1\"/><sheetData>")}) {
        const QString path = makePackage(env.path(QStringLiteral("count.xlsx")), workbookParts(head + rows, {}));
        SpreadsheetWriter::ReadWorkbook(path, true);
        Excel_Sheet_Number = 1;
        EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0),
                  (QStringList{"1", "2", "Untitled Column 3", "Untitled Column 4", "Untitled Column 5"}));
        EXPECT_EQ(Excel_Sheet_Columns, 5) << head.constData();
    }
}

TEST(SpreadsheetReaderTest, AMalformedPartIsRepairedAndReadOn)
{
    Env env;
    testsupport::LogCapture log;
    // A stray "&" in an inline string and in a shared string: the "&" goes,
    // the row and every row after it stay.
    const QByteArray rows = "<sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                            "<row><c r=\"A2\" t=\"inlineStr\"><is><t>fish & chips</t></is></c></row>"
                            "<row><c r=\"A3\"><v>3</v></c><c r=\"B3\" t=\"s\"><v>2</v></c></row>";
    // The shared strings are replaced by hand below, because the stray "&" has to reach the
    // package unescaped.
    auto parts = workbookParts(rows + "</sheetData>", {});
    parts[QStringLiteral("xl/sharedStrings.xml")] =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>Number</t></si><si><t>Message</t></si><si><t>Tom & Jerry</t></si></sst>";
    const QString path = makePackage(env.path(QStringLiteral("amp.xlsx")), parts);
    SpreadsheetWriter::ReadWorkbook(path, true);
    // Removing the "&" leaves the blanks on both sides of it, hence the two spaces.
    EXPECT_EQ(spreadsheet->sharedStrings(), (QStringList{"Number", "Message", "Tom  Jerry"}));
    Excel_Sheet_Number = 1;
    EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0), (QStringList{"Number", "Message"}));
    EXPECT_EQ(SpreadsheetWriter::ReadWorkbook(path, false),
              (SheetRows{{"Number", "Message"}, {"fish  chips"}, {"3", "Tom  Jerry"}}));
    // A repair is reported in its own words and not as an error, so that "Error: " stays a sign of
    // lost content.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Error: ")).isEmpty());
    const QStringList repaired = log.lines().filter(QStringLiteral("Malformed XML repaired in "));
    EXPECT_FALSE(repaired.filter(QStringLiteral("sharedStrings.xml")).isEmpty());
    EXPECT_FALSE(repaired.filter(QStringLiteral("sheet1.xml")).isEmpty());
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("chips")) || line.contains(QStringLiteral("Jerry"))) << "no cell text in the log";

    // A part that breaks off cannot be repaired: what came before the fault
    // is kept and the fault logged.
    log.clear();
    // The same rows, still with the stray "&", and then a fourth row that ends inside its value.
    // This combines a fault that can be repaired with one that cannot.
    const QString cut = makePackage(env.path(QStringLiteral("cut.xlsx")),
                                    workbookParts(rows + "<row><c r=\"A4\"><v>4", {"Number", "Message", "x"}));
    // The three finished rows survive. The 4 of the broken row is dropped with it, since its cell
    // and row were never closed.
    EXPECT_EQ(loadAndReadAll(cut), (SheetRows{{"Number", "Message"}, {"fish  chips"}, {"3", "x"}}));
    EXPECT_GE(log.lines().filter(QStringLiteral("Error: ")).size(), 2) << "the header read and the row read";
}

TEST(SpreadsheetReaderTest, RowsStreamAsTheirNonEmptyCells)
{
    Env env;
    // Row 1 lists C before A and has A1 twice. Row 2 has an empty cell, then one in the last
    // column. Row 3 is empty, and row 4 must not be delivered at all.
    const QByteArray sheet = "<sheetData><row><c r=\"C1\"><v>3</v></c><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>9</v></c></row>"
                             "<row><c r=\"B2\"/><c r=\"XFD2\" t=\"inlineStr\"><is><t>far</t></is></c></row>"
                             "<row/><row><c r=\"A4\"><v>4</v></c></row></sheetData>";
    const QString path = makePackage(env.path(QStringLiteral("stream.xlsx")), workbookParts(sheet, {}));
    SpreadsheetWriter::ReadWorkbook(path, true);
    Excel_Sheet_Number = 1;
    QList<SheetRowCells> seen;
    // The callback's result says whether to go on. The row is added first, so the third call sees
    // a size of 3 and returns false. Stopping in this way is not a failure: the function still
    // returns true.
    EXPECT_TRUE(SpreadsheetWriter::Read_Sheet_Rows([&](const SheetRowCells &cells) {
        seen << cells;
        return seen.size() < 3; // the caller stops after three rows
    }));
    ASSERT_EQ(seen.size(), 3);
    ASSERT_EQ(seen[0].size(), 2);
    EXPECT_EQ(seen[0][0].column, 0);
    EXPECT_EQ(seen[0][0].text, QStringLiteral("9")) << "column order, the last cell of a column wins";
    EXPECT_EQ(seen[0][1].column, 2);
    ASSERT_EQ(seen[1].size(), 1);
    // Columns count from 0 here, so XFD is 16383. The empty B2 is left out, and one cell stands
    // for a row 16384 columns wide.
    EXPECT_EQ(seen[1][0].column, 16383);
    EXPECT_EQ(seen[1][0].text, QStringLiteral("far"));
    // An empty row still reaches the callback, which lets a caller keep its row count right.
    EXPECT_TRUE(seen[2].isEmpty());
}

TEST(SpreadsheetReaderTest, WorkbooksOfThe1904DateSystem)
{
    EnglishLocale english;
    Env env;
    // The two systems lie 1462 days apart: 42369 + 1462 = 43831, which is 1 January 2020. The
    // small serials test the edges. In the 1900 system 60 is the extra 29 February, but 60 days
    // after 1 January 1904 is 1 March, in a year that really has a leap day.
    const QByteArray sheet = "<sheetData><row><c r=\"A1\" s=\"1\"><v>42369</v></c><c r=\"B1\" s=\"4\"><v>0.5</v></c>"
                             "<c r=\"C1\" s=\"1\"><v>60</v></c></row></sheetData>";
    struct Case {
        const char *workbookPr;
        QStringList shown;
    } cases[] = {
        {"", {"31-12-2015", "31-12-1899 12:00", "29-02-1900"}},
        {"<workbookPr date1904=\"1\"/>", {"01-01-2020", "01-01-1904 12:00", "01-03-1904"}},
        {"<workbookPr date1904=\"true\" defaultThemeVersion=\"124226\"/>", {"01-01-2020", "01-01-1904 12:00", "01-03-1904"}},
        {"<workbookPr date1904=\"0\"/>", {"31-12-2015", "31-12-1899 12:00", "29-02-1900"}},
    };
    for (const Case &c : cases) {
        auto parts = workbookParts(sheet, {}, kStylesWithDates);
        // Puts the element just before the sheet list. The empty first case leaves the part
        // unchanged and so tests the default.
        parts[QStringLiteral("xl/workbook.xml")].replace("<sheets>", QByteArray(c.workbookPr) + "<sheets>");
        const SheetRows rows = loadAndReadAll(makePackage(env.path(QStringLiteral("epoch.xlsx")), parts));
        EXPECT_EQ(rows.value(0), c.shown) << c.workbookPr;
    }
    // A plain return and not a skip, because the checks above have already run and should count as
    // passed.
    if (!havePython())
        return;
    // A 1904 workbook as openpyxl writes it.
    const QString made = env.path(QStringLiteral("mac.xlsx"));
    runPython(QStringLiteral("import sys, datetime, openpyxl\n"
                             "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
                             "wb = openpyxl.Workbook(); wb.epoch = CALENDAR_MAC_1904\n"
                             "ws = wb.active; ws['A1'] = datetime.datetime(2020, 1, 1, 13, 30)\n"
                             "ws['A1'].number_format = 'yyyy-mm-dd hh:mm'\n"
                             "wb.save(sys.argv[1])\n"),
              {made});
    EXPECT_EQ(loadAndReadAll(made).value(0), QStringList{"2020-01-01 13:30"});
    // The next workbook starts in the 1900 system again.
    auto parts = workbookParts(sheet, {}, kStylesWithDates);
    // The load just before this one was the 1904 workbook, so a date system that was not reset
    // would show 01-01-2020 here.
    EXPECT_EQ(loadAndReadAll(makePackage(env.path(QStringLiteral("again.xlsx")), parts)).value(0).value(0),
              QStringLiteral("31-12-2015"));
}

TEST(SpreadsheetReaderTest, ElapsedTimeNeedsOneFormatterForAllValues)
{
    EnglishLocale english;
    xlsxdates::Renderer r;
    const QString hours = xlsxdates::codeToPattern(xlsxdates::builtinDateCode(46)); // [h]:mm:ss
    // The serials all differ and the pattern does not, so the cache must be keyed by the pattern
    // alone. A formatter per value would make the count below 5000.
    for (int i = 0; i < 5000; ++i)
        r.toText(QString::number(i * 1.0417, 'f', 6), hours);
    EXPECT_EQ(r.cachedFormats(), 1);
    // 100.25 * 24 is 2406 hours, and in the next check half a day is 720 minutes; neither wraps at
    // a day or an hour.
    EXPECT_EQ(r.toText(QStringLiteral("100.25"), hours), QStringLiteral("2406:00:00"));
    EXPECT_EQ(r.toText(QStringLiteral("0.5"), xlsxdates::codeToPattern(QStringLiteral("[mm]:ss"))), QStringLiteral("720:00"));
    // Many distinct patterns never grow the cache past its bound.
    for (int i = 0; i < 500; ++i)
        r.toText(QStringLiteral("43831"), QStringLiteral("yyyy'-%1-'MM").arg(i));
    // The 500 patterns differ in their quoted number alone, which is enough to make each a cache
    // entry of its own.
    EXPECT_LE(r.cachedFormats(), xlsxdates::Renderer::kMaxFormats);
}
