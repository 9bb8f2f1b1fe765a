// The read for imports: General-format numbers, a load in two steps, reads
// of a snapshot on another thread that write no global, only the used
// columns, the row limit and the stop flag.
#include "XlsxTestSupport.h"

#include "EXCEL_XLSX/Sheet_Read.h"
#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "core/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

// gtest looks for PrintTo in the namespace of the type, and QString lives in the global one, so
// this must stay outside the anonymous namespace below. With it a failed comparison prints the
// quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace xlsxtest;

namespace {

// A stop flag that stays 0, for the reads that are to run to their end. Being const, it cannot be
// set by a test by mistake; the stop test has its own flag.
const std::atomic<int> kGo{0};

// Puts zero-based column and text into one string, so a single list comparison checks position,
// order and content: column 2 holding Name gives "2=Name". The column goes in first because its
// digits cannot contain a place marker that the second arg() would then fill.
QStringList texts(const SheetRowCells &cells)
{
    QStringList out;
    for (const SheetCell &c : cells)
        out << QStringLiteral("%1=%2").arg(c.column).arg(c.text);
    return out;
}

} // namespace

// Each row pairs a number as stored in the file with the text an import must show. The rule behind
// the table is 15 significant digits: 0.30000000000000004 has 17 and rounds to 0.3. The last rows
// need rounding on the decimal digits themselves: the 17 nines of 9.9999999999999999E+400 carry
// over to 1E+401, and the 30 digits before E+300 move the exponent by 29 to E+329. A conversion
// through double would give infinity there.
TEST(SheetReadTest, NumbersReadAsTheGeneralFormatShowsThem)
{
    const struct {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"4.4791112345600002E+11", "447911123456"}, // a phone number written as a float
        {"447911123456.0", "447911123456"},
        {"0.30000000000000004", "0.3"},
        {"1234.5", "1234.5"},
        {"43831", "43831"},
        {"-7", "-7"},
        {"-0", "0"},
        {"999999999999999", "999999999999999"},
        {"1000000000000000", "1E+15"},        // 10^15 and above: 15 significant digits
        {"123456789012345678", "1.23456789012346E+17"},
        {"1E+20", "1E+20"},
        {"2.5e-7", "2.5E-07"},
        {" 12 ", "12"},
        {"12abc", "12abc"}, // not a number: as stored
        {"inf", "inf"},
        {"", ""},
        // The largest double as xlsxwriter writes it, and texts beyond the
        // double range: rounded from their digits, as in range.
        {"1.7976931348623157E+308", "1.79769313486232E+308"},
        {"1.797693134862316E+308", "1.79769313486232E+308"},
        {"-1.797693134862316E+308", "-1.79769313486232E+308"},
        {"9.9999999999999999E+400", "1E+401"},
        {"123456789012345678901234567890E+300", "1.23456789012346E+329"},
        {"0.000123E-400", "1.23E-404"},
        {"+1e999", "1E+999"},
    };
    // The stored text is streamed into the message, since all rows share this one check and the
    // failing one must be named.
    for (const auto &c : cases)
        EXPECT_EQ(General_Number_Text(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

// The s attribute of a cell is an index into cellXfs, not a format id: s="1" picks numFmtId 14, a
// date, and s="2" picks the custom format 165. So 43831 in B1 comes out as 01-01-2020, while C1
// shows 0.3 and not the 0.30 its format asks for. D1 and E1 are text, which keeps the leading
// zeros of 007 and the last zero of 1.50.
TEST(SheetReadTest, NumberCellsOfAnImportReadAsShownAndDatesStayDates)
{
    Env env;
    const QByteArray styles =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>";
    const QByteArray sheet = "<sheetData><row>"
                             "<c r=\"A1\"><v>4.4791112345600002E+11</v></c>"
                             "<c r=\"B1\" s=\"1\"><v>43831</v></c>"
                             "<c r=\"C1\" s=\"2\"><v>0.30000000000000004</v></c>"
                             "<c r=\"D1\" t=\"s\"><v>0</v></c>"
                             "<c r=\"E1\" t=\"str\"><v>1.50</v></c>"
                             "</row></sheetData>";
    const QString path = makePackage(env.path(QStringLiteral("numbers.xlsx")), workbookParts(sheet, {"007"}, styles));
    // These calls work on shared state and build on each other: load the package, choose the
    // sheet, read its header, and then the call with false returns the rows.
    SpreadsheetWriter::ReadWorkbook(path, true);
    Excel_Sheet_Number = 1;
    SpreadsheetWriter::ReadData_only_column();
    // A format without a date is shown as General; text stays as written.
    EXPECT_EQ(SpreadsheetWriter::ReadWorkbook(path, false).value(0),
              (QStringList{"447911123456", "01-01-2020", "0.3", "007", "1.50"}));
}

// Unpacking may run on any thread because its result is held apart; only the install swaps it into
// the shared state. The two workbooks differ in shared string and in column, so each check can
// tell which one is loaded.
TEST(SheetReadTest, ALoadInTwoStepsOnAnotherThreadTouchesNothingUntilInstalled)
{
    Env env;
    const QString first = makePackage(env.path(QStringLiteral("first.xlsx")),
                                      workbookParts("<sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", {"old"}));
    const QString second = makePackage(env.path(QStringLiteral("second.xlsx")),
                                       workbookParts("<sheetData><row><c r=\"B1\" t=\"s\"><v>0</v></c></row></sheetData>", {"new"}));
    SpreadsheetWriter::ReadWorkbook(first, true);
    const QString oldFolder = spreadsheet->tmpDir();
    // 7 is a marker. Still finding 7 after the worker has ended shows that unpacking did not write
    // the global, and finding 1 after the install shows that this step does.
    Excel_Sheet_Columns = 7;

    std::shared_ptr<SpreadsheetWriter::Unpacked_Workbook> unpacked;
    // join() comes before the main thread looks at unpacked, so the pointer written by the worker
    // needs no lock.
    std::thread([&] { unpacked = SpreadsheetWriter::Unpack_Workbook(second); }).join();
    // Still the first workbook, and the global as it was.
    EXPECT_EQ(spreadsheet->tmpDir(), oldFolder);
    EXPECT_EQ(spreadsheet->sharedStrings(), QStringList{"old"});
    EXPECT_EQ(Excel_Sheet_Columns, 7);

    // The sheet names come with it, as a read of the installed workbook gives them.
    EXPECT_EQ(SpreadsheetWriter::Install_Workbook(unpacked), QStringList{"Data"});
    EXPECT_EQ(SpreadsheetWriter::Read_Sheet_Name(), QStringList{"Data"});
    EXPECT_EQ(Excel_Sheet_Columns, 1);
    EXPECT_FALSE(QFileInfo::exists(oldFolder)) << "the last load's folder went";
    EXPECT_EQ(spreadsheet->sharedStrings(), QStringList{"new"});
    EXPECT_TRUE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());
    Excel_Sheet_Number = 1;
    // The only cell of the second workbook is B1, so column A has no title of its own and gets a
    // made-up one, numbered from 1.
    EXPECT_EQ(SpreadsheetWriter::ReadData_only_column().value(0), (QStringList{"Untitled Column 1", "new"}));

    // One that is never installed removes its own folder.
    auto dropped = SpreadsheetWriter::Unpack_Workbook(first);
    // Counted after the unpack, so the folder of the dropped workbook is included. Env has pointed
    // TMPDIR at its own root, which keeps work folders of other processes out of both counts.
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("ombrix-xlsx-*")}, QDir::Dirs);
    // This is the last reference to the unpacked workbook, so its clean-up runs here, between the
    // two counts.
    dropped.reset();
    const QStringList after = QDir(QDir::tempPath()).entryList({QStringLiteral("ombrix-xlsx-*")}, QDir::Dirs);
    EXPECT_EQ(after.size(), before.size() - 1);
    // The loaded workbook sits in shared state that outlives the test. It is released while Env
    // and its temp folder still exist.
    SpreadsheetWriter::Release_Data();
}

// Column numbers are zero-based in the reads: XFD is 24*676 + 6*26 + 4 = 16384 as a count, so its
// index is 16383. Row 2 stores C2 before A2 and has a shared-string index of -1 in B2, which
// matters only when column 1 is asked for.
TEST(SheetReadTest, AReadOnAWorkerKeepsOnlyTheUsedColumnsAndWritesNoGlobal)
{
    Env env;
    // A far cell at XFD, a dimension to XFD, cells out of order, rows without
    // a used cell, a bad shared-string index in a column the read does not use.
    QByteArray sheet = "<dimension ref=\"A1:XFD4\"/><sheetData>"
                       "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"XFD1\" t=\"s\"><v>2</v></c></row>"
                       "<row><c r=\"C2\"><v>3</v></c><c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"s\"><v>-1</v></c></row>"
                       "<row><c r=\"B3\"><v>2</v></c></row>"
                       "<row><c r=\"XFD4\" t=\"inlineStr\"><is><r><t>rich </t></r><r><t>far</t></r></is></c></row>"
                       "</sheetData>";
    const QString path = makePackage(env.path(QStringLiteral("wide.xlsx")), workbookParts(sheet, {"Number", "Name", "Last"}));
    SpreadsheetWriter::ReadWorkbook(path, true);
    // The source is taken on the main thread, before the worker starts, and the worker is given
    // only this value to read from.
    const Sheet_Source source = SpreadsheetWriter::Loaded_Sheet_Source(1);
    // A marker again: the sheet is 16384 columns wide, so a worker that stored its width in the
    // global would change the 3.
    Excel_Sheet_Columns = 3;

    Sheet_Header header;
    QList<SheetRowCells> rows;
    // Both results start as a failure, so a read that never ran cannot pass for a good one.
    Sheet_Read headerResult = Sheet_Read::Malformed, rowsResult = Sheet_Read::Malformed;
    int seen = 0;
    QString error;
    std::thread([&] {
        headerResult = Read_Sheet_Header(source, kGo, header, &error);
        // The list names the wanted columns and -1 sets no row limit. The callback runs on the
        // worker and fills rows, which the main thread touches only after join().
        rowsResult = Read_Sheet_Rows(source, {0, 2, 16383}, -1, kGo, [&](const SheetRowCells &cells) {
            rows << cells;
            return true;
        }, &seen, &error);
    }).join();
    EXPECT_EQ(Excel_Sheet_Columns, 3) << "the worker's reads leave the global alone";
    EXPECT_EQ(headerResult, Sheet_Read::Read);
    EXPECT_EQ(header.columns, 16384);
    // An assertion that ends the test, because the next checks index into the list.
    ASSERT_EQ(header.titles.size(), 1);
    EXPECT_EQ(header.titles[0].value(2), QStringLiteral("Name"));
    EXPECT_EQ(header.titles[0].value(16383), QStringLiteral("Last"));
    EXPECT_EQ(rowsResult, Sheet_Read::Read) << qPrintable(error);
    // The width reported is that of the sheet, 16383 + 1, not the three columns asked for.
    EXPECT_EQ(seen, 16384);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(texts(rows[0]), (QStringList{"0=Number", "2=Name", "16383=Last"}));
    // Cells come out in column order though C2 is stored before A2, and the bad index in B2 is
    // passed over because column 1 is not in the list.
    EXPECT_EQ(texts(rows[1]), (QStringList{"0=1", "2=3"}));
    EXPECT_TRUE(rows[2].isEmpty()) << "a row without a used cell is handed over empty";
    // The runs of a rich inline string are joined with their spaces kept: "rich " and "far" give
    // "rich far".
    EXPECT_EQ(texts(rows[3]), (QStringList{"16383=rich far"}));

    // Every column: the bad index in column B now stops the read.
    rows.clear();
    // An empty column list means every column, so B2 is now looked up. Row 1 has already been
    // handed out when row 2 fails, which is why one row remains, and the message quotes the index.
    EXPECT_EQ(Read_Sheet_Rows(source, {}, -1, kGo, [&](const SheetRowCells &c) { rows << c; return true; }, nullptr, &error),
              Sheet_Read::Out_Of_Range);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(error.contains(QStringLiteral("-1")));
    SpreadsheetWriter::Release_Data();
}

TEST(SheetReadTest, TheRowLimitTheStopFlagAndAMalformedPart)
{
    Env env;
    QByteArray sheet = "<sheetData>";
    for (int r = 1; r <= 100; ++r)
        sheet += "<row><c r=\"A" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    const QByteArray whole = sheet + "</sheetData>";
    // The first 100 rows are complete; row 101 is opened and never closed, so the fault comes only
    // after good rows.
    const QByteArray broken = sheet + "<row><c r=\"A101\"><v>1</v>"; // breaks off
    const QString path = makePackage(env.path(QStringLiteral("rows.xlsx")), workbookParts(whole, {}));
    const QString bad = makePackage(env.path(QStringLiteral("bad.xlsx")), workbookParts(broken, {}));
    SpreadsheetWriter::ReadWorkbook(path, true);
    Sheet_Source source = SpreadsheetWriter::Loaded_Sheet_Source(1);

    int rows = 0;
    // The comma expression counts the row and then yields true, which lets the read go on.
    auto count = [&](const SheetRowCells &) { return ++rows, true; };
    EXPECT_EQ(Read_Sheet_Rows(source, {0}, 40, kGo, count, nullptr, nullptr), Sheet_Read::Read);
    EXPECT_EQ(rows, 40);
    rows = 0;
    // A limit equal to the number of rows is an ordinary end, with the same result as a limit of
    // 40 that leaves rows unread.
    EXPECT_EQ(Read_Sheet_Rows(source, {0}, 100, kGo, count, nullptr, nullptr), Sheet_Read::Read);
    EXPECT_EQ(rows, 100);

    std::atomic<int> stop{0};
    rows = 0;
    EXPECT_EQ(Read_Sheet_Rows(source, {0}, -1, stop,
                              [&](const SheetRowCells &) {
                                  // The flag is set from inside the callback for row 10. The count
                                  // must stay at 10, so the read has to look at the flag before it
                                  // hands out the next row.
                                  if (++rows == 10)
                                      stop = 1;
                                  return true;
                              },
                              nullptr, nullptr),
              Sheet_Read::Stopped);
    EXPECT_EQ(rows, 10);
    Sheet_Header header;
    // The flag is still set from the read above, so a header read that starts with it set reports
    // Stopped too.
    EXPECT_EQ(Read_Sheet_Header(source, stop, header, nullptr), Sheet_Read::Stopped);

    SpreadsheetWriter::ReadWorkbook(bad, true);
    // A source belongs to the workbook that was loaded when it was taken, so it is fetched again
    // after the second load.
    source = SpreadsheetWriter::Loaded_Sheet_Source(1);
    rows = 0;
    QString error;
    EXPECT_EQ(Read_Sheet_Rows(source, {0}, -1, kGo, count, nullptr, &error), Sheet_Read::Malformed);
    EXPECT_EQ(rows, 100) << "the rows before the fault were handed out";
    EXPECT_FALSE(error.isEmpty());
    // A part that cannot be opened gives the same result as one that breaks off.
    source.location = env.path(QStringLiteral("missing.xml"));
    EXPECT_EQ(Read_Sheet_Rows(source, {0}, -1, kGo, count, nullptr, &error), Sheet_Read::Malformed);
    SpreadsheetWriter::Release_Data();
}

// A header read given a budget may keep the parsed rows, and a later row read can be served from
// them. The test does each read twice, once from the sheet and once from the kept rows, and
// demands the same outcome, so a change to one path has to be made in the other as well.
TEST(SheetReadTest, AHeaderReadKeepsTheRowsAnImportThenReadsWithoutParsing)
{
    Env env;
    const QByteArray styles =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
    // The first sheet gathers the odd but accepted cells: A2 stored twice, C2 before it, an empty
    // row, a boolean, an error value, and shared-string index 9 where only two strings exist. That
    // index does not prevent keeping, while -1 does. In the other sheets s="5" points past the two
    // cellXfs, and XFE is one column past the last.
    const struct {
        const char *name;
        QByteArray sheet;
        bool kept;
    } cases[] = {
        {"kinds",
         "<dimension ref=\"A1:XFD9\"/><sheetData>"
         "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
         "<row><c r=\"C2\" s=\"1\"><v>43831</v></c><c r=\"A2\"><v>4.4791112345600002E+11</v></c><c r=\"A2\"><v>7</v></c></row>"
         "<row/>"
         "<row><c r=\"B4\" t=\"b\"><v>1</v></c><c r=\"XFD4\" t=\"inlineStr\"><is><r><t>a </t></r><r><t>b</t></r></is></c>"
         "<c r=\"D4\" t=\"str\"><f>A1</f><v>x_x000D_y</v></c><c r=\"E4\" t=\"e\"><v>#N/A</v></c><c r=\"F4\" t=\"s\"><v>9</v></c></row>"
         "</sheetData>",
         true},
        // Cells an import refuses past the header row: nothing is kept, and
        // the import's own read says so.
        {"bad index", "<sheetData><row><c r=\"A1\"><v>1</v></c></row><row><c r=\"A2\" t=\"s\"><v>-1</v></c></row></sheetData>", false},
        {"bad style", "<sheetData><row><c r=\"A1\" s=\"5\"><v>1</v></c></row><row><c r=\"A2\"><v>2</v></c></row></sheetData>", false},
        {"beyond XFD", "<sheetData><row><c r=\"A1\"><v>1</v></c></row><row><c r=\"XFE2\"><v>2</v></c></row></sheetData>", false},
    };
    const std::atomic<int> go{0};
    for (const auto &c : cases) {
        const QString path = makePackage(env.path(QStringLiteral("kept.xlsx")), workbookParts(c.sheet, {"Number", "Name"}, styles));
        SpreadsheetWriter::ReadWorkbook(path, true);
        const Sheet_Source source = SpreadsheetWriter::Loaded_Sheet_Source(1);
        Sheet_Header plain, kept;
        QString error;
        Read_Sheet_Header(source, go, plain, &error);
        // The budget of 1 << 20, or 1048576, is the only difference from the call before it, so
        // titles and width must match.
        Read_Sheet_Header(source, go, kept, &error, 1 << 20);
        EXPECT_EQ(kept.titles, plain.titles) << c.name;
        EXPECT_EQ(kept.columns, plain.columns) << c.name;
        EXPECT_FALSE(plain.rows) << c.name;
        // Ends the test on a mismatch, because the kept rows are used through their pointer below.
        ASSERT_EQ(bool(kept.rows), c.kept) << c.name;
        if (!c.kept)
            continue;
        // Every column without a limit, a subset, a subset given out of order with a limit that
        // cuts the sheet short, and a limit of 0.
        const struct {
            QList<int> columns;
            qsizetype maxRows;
        } reads[] = {{{}, -1}, {{0, 2}, -1}, {{16383, 1}, 2}, {{3}, 0}};
        for (const auto &r : reads) {
            QList<SheetRowCells> parsed, cached;
            int parsedColumns = 0, cachedColumns = 0;
            const Sheet_Read a = Read_Sheet_Rows(source, r.columns, r.maxRows, go,
                                                 [&](const SheetRowCells &x) { return parsed << x, true; }, &parsedColumns, &error);
            // The last argument hands in the kept rows; all else is as in the parsing call.
            const Sheet_Read b = Read_Sheet_Rows(source, r.columns, r.maxRows, go,
                                                 [&](const SheetRowCells &x) { return cached << x, true; }, &cachedColumns,
                                                 &error, kept.rows.get());
            EXPECT_EQ(a, b) << c.name;
            // The sizes must agree before the loop, which uses one index for both lists.
            ASSERT_EQ(parsed.size(), cached.size()) << c.name << " " << r.maxRows;
            for (qsizetype i = 0; i < parsed.size(); ++i)
                EXPECT_EQ(texts(cached[i]), texts(parsed[i])) << c.name << " row " << i;
            // The widths are compared only for reads without a row limit; a limited read is not
            // held to the same width.
            if (r.maxRows < 0) {
                EXPECT_EQ(cachedColumns, parsedColumns) << c.name;
            }
        }
    }
    // A budget too small keeps nothing; the header is the same.
    const QString path = makePackage(env.path(QStringLiteral("small.xlsx")), workbookParts(cases[0].sheet, {"Number", "Name"}, styles));
    SpreadsheetWriter::ReadWorkbook(path, true);
    Sheet_Header small;
    // With 16 as its budget the rows are not kept, but the width still counts the XFD cell in the
    // fourth row, so the header read goes through the sheet all the same.
    Read_Sheet_Header(SpreadsheetWriter::Loaded_Sheet_Source(1), go, small, nullptr, 16);
    EXPECT_FALSE(small.rows);
    EXPECT_EQ(small.columns, 16384);
    SpreadsheetWriter::Release_Data();
}
