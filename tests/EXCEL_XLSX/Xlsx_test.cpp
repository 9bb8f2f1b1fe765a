// The writer: its parts byte for byte, column names, the number-cell rule,
// and what an independent reader (openpyxl) finds in every workbook we write.
#include "XlsxTestSupport.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/ZipArchive.h"
#include "core/Globals.h"
#include "support/LogCapture.h"
#include "support/Run_Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <minizip/unzip.h>

using namespace xlsxtest;

namespace {

// Unpacks a written workbook with our own reader into a fresh folder.
QString unpackTo(const Env &env, const QString &xlsx, const QString &name)
{
    // The caller chooses the name and has to use a new one for each archive in a test; otherwise
    // files of an earlier unpacking could be taken for those of this one.
    const QString dir = env.path(name);
    QDir().mkpath(dir);
    const ZipArchive::UnpackResult r = ZipArchive::unpack(xlsx, dir);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
    // failure the folder is still returned, and the comparisons that follow fail as well.
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
    return dir;
}

// openpyxl's view of the first sheet: [[value, type name], ...] per row.
QJsonArray readWithOpenpyxl(const QString &xlsx)
{
    // The type name is sent along because JSON alone does not tell whether openpyxl saw an int or
    // a float. iter_rows gives rows of equal length, so short rows come back filled with None.
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "out = [[[c.value, type(c.value).__name__] for c in row] for row in ws.iter_rows()]\n"
        "print(json.dumps(out))\n");
    // Output that is not JSON gives an empty array, so callers check the size before they look at
    // cells.
    return QJsonDocument::fromJson(runPython(script, {xlsx})).array();
}

} // namespace

TEST(SpreadsheetWriterTest, ColumnNames)
{
    // Column names have no digit for zero, so the risky places are the steps where a letter is
    // added or carried: 26 to 27, 52 to 53 and 702 to 703. 702 is 26 * 26 + 26, hence "ZZ". The
    // last pair is the widest column a sheet can have.
    const QList<QPair<int, const char *>> cases = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetWriter::ColumnIndexToName(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(SpreadsheetWriterTest, TitleRowOnlyGivesTheseParts)
{
    Env env;
    const QString out = env.path(QStringLiteral("titles.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, {{QStringLiteral("Number"), QStringLiteral("Message")}}, false));
    const QString dir = unpackTo(env, out, QStringLiteral("x"));
    // The whole part is compared, blanks and line ends included, so a change in the indentation of
    // the writer fails here too. The cells hold the indices 0 and 1 into the shared strings
    // checked next.
    EXPECT_EQ(readFile(dir + QStringLiteral("/xl/worksheets/sheet1.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                         " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                         " xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">\n"
                         " <dimension ref=\"A1:B1\"/>\n"
                         " <sheetViews>\n"
                         "  <sheetView tabSelected=\"1\" workbookViewId=\"0\">\n"
                         "   <selection activeCell=\"B1\" sqref=\"B1\"/>\n"
                         "  </sheetView>\n"
                         " </sheetViews>\n"
                         " <sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"15\" x14ac:dyDescent=\"0\"/>\n"
                         " <sheetData>\n"
                         "  <row r=\"1\" spans=\"1:2\">\n"
                         "   <c r=\"A1\" t=\"s\">\n"
                         "    <v>0</v>\n"
                         "   </c>\n"
                         "   <c r=\"B1\" t=\"s\">\n"
                         "    <v>1</v>\n"
                         "   </c>\n"
                         "  </row>\n"
                         " </sheetData>\n"
                         " <pageMargins left=\"0.75\" right=\"0.75\" top=\"1\" bottom=\"0.5\" header=\"0.5\" footer=\"0.5\"/>\n"
                         " <extLst>\n"
                         "  <ext xmlns:mx=\"http://schemas.microsoft.com/office/mac/excel/2008/main\" uri=\"{64002731-A6B0-56B0-2670-7721B7C09600}\">\n"
                         "   <mx:PLV Mode=\"0\" OnePage=\"0\" WScale=\"0\"/>\n"
                         "  </ext>\n"
                         " </extLst>\n"
                         "</worksheet>\n"));
    // count is the number of text cells and uniqueCount the number of different texts. They are
    // equal here because no title repeats.
    EXPECT_EQ(readFile(dir + QStringLiteral("/xl/sharedStrings.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\" uniqueCount=\"2\">\n"
                         " <si>\n  <t>Number</t>\n </si>\n"
                         " <si>\n  <t>Message</t>\n </si>\n"
                         "</sst>\n"));
    // The rest of the package is the template's, and hasTitleRow changes nothing.
    const QString again = env.path(QStringLiteral("titles2.xlsx"));
    // Goes through the overload that takes a URL, so besides the flag it checks that a local file
    // URL leads to the same output as a path.
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(QUrl::fromLocalFile(again), {{QStringLiteral("Number"), QStringLiteral("Message")}}, true));
    // Compares the archives and not just their parts, so the entry order, dates and compression
    // have to match between two exports as well.
    EXPECT_EQ(readFile(out), readFile(again));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/xl/workbook.xml")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/[Content_Types].xml")));
}

// A small table whose cells take every road of the writer: numbers, texts
// that need escaping or a preserved blank, repeated texts, rows wider and
// narrower than the titles.
SheetRows smallTable()
{
    // Used in two rows, so it must become one shared string that both cells point to. It holds the
    // characters that have a meaning in XML.
    const QString shared = QStringLiteral("Tom & Jerry <3> \"hi\" 'x'");
    // "_x0041_" looks like an escape and must not come back as "A", while "_x00_" is too short to
    // be one. The lone surrogate, U+FFFE and the bell character are not allowed in XML 1.0 and
    // need special handling. "-0" and "1.50" look like numbers but are written as text, and the
    // row with "beyond" is wider than the titles.
    return {
        {QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("When")},
        {QStringLiteral("+447911123456"), shared, QStringLiteral("42")},
        {QStringLiteral("-0.75"), QStringLiteral("  edge  "), QStringLiteral("line\nbreak")},
        {QStringLiteral("07911123456"), QStringLiteral("cr\r\nlf\ttab"), QStringLiteral("_x0041_ and _x00_")},
        {QStringLiteral("bell\x07"), QString::fromUtf8("Привет é 😀"), QString(QChar(0xD800)) + QChar(0xFFFE) + QStringLiteral("z")},
        {QString(), shared, QStringLiteral("1"), QStringLiteral("beyond")},
        {QStringLiteral("7"), QStringLiteral("-0"), QStringLiteral("1.50")},
        {QStringLiteral("3.25")},
    };
}

TEST(SpreadsheetWriterTest, EveryPartOfASmallTableByteForByte)
{
    Env env;
    const QString out = env.path(QStringLiteral("small.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, smallTable()));

    // The entries, in the order the archive holds them.
    unzFile uf = unzOpen64(QFile::encodeName(out).constData());
    ASSERT_TRUE(uf);
    QStringList names;
    // unzGoToNextFile returns a code other than UNZ_OK after the last entry, which ends the loop;
    // the list keeps the order of the archive's directory.
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        // Zeroed and passed with one byte less than its size, so the name ends in a null byte
        // whatever its length.
        char name[512] = {};
        ASSERT_EQ(unzGetCurrentFileInfo64(uf, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0), UNZ_OK);
        names << QString::fromUtf8(name);
    }
    unzClose(uf);
    // This is plain byte order: "[" sorts before "_", and both before the small letters.
    const QStringList expected = {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                  "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                                  "xl/workbook.xml", "xl/worksheets/sheet1.xml"};
    EXPECT_EQ(names, expected);

    // The two parts the writer makes, as the files beside this test hold
    // them; every other part is the template's own.
    const QString dir = unpackTo(env, out, QStringLiteral("x"));
    // Needs OMBRIX_SOURCE_DIR in the environment. Without it the path points nowhere, and the
    // check for empty bytes below stops the test.
    const QString written = qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/EXCEL_XLSX/written/");
    // Unpacked into a folder of its own, since template and workbook hold entries of the same
    // names.
    const QString templ = unpackTo(env, env.root() + QStringLiteral("/resources/Template.xlsx"), QStringLiteral("t"));
    // For each entry the template's copy is the expected one unless the writer makes the part
    // itself; those two are replaced by the stored files.
    for (const QString &name : expected) {
        QString want = templ + QLatin1Char('/') + name;
        if (name == QLatin1String("xl/worksheets/sheet1.xml"))
            want = written + QStringLiteral("small_sheet1.xml");
        else if (name == QLatin1String("xl/sharedStrings.xml"))
            want = written + QStringLiteral("small_sharedStrings.xml");
        const QByteArray bytes = readFile(want);
        // A file that cannot be read must not pass as equal to an output that is empty too.
        ASSERT_FALSE(bytes.isEmpty()) << qPrintable(want);
        EXPECT_EQ(readFile(dir + QLatin1Char('/') + name).toStdString(), bytes.toStdString()) << qPrintable(name);
    }
}

TEST(SpreadsheetWriterTest, OnlyNumberCellsGiveAnEmptySharedStringTable)
{
    Env env;
    const QString out = env.path(QStringLiteral("n.xlsx"));
    // Both texts are number cells and need no shared string. The part is still written, because
    // the package refers to it, as a closed element without counts.
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, {{QStringLiteral("1"), QStringLiteral("2")}}));
    const QString dir = unpackTo(env, out, QStringLiteral("x"));
    EXPECT_EQ(readFile(dir + QStringLiteral("/xl/sharedStrings.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>\n"));
}

TEST(SpreadsheetWriterTest, NumberCellRule)
{
    // text -> written as a number cell?
    const QList<QPair<const char *, bool>> cases = {
        {"0", true}, {"7", true}, {"123456789012", true}, {"123456789012345", true}, {"-42", true},
        {"3.25", true}, {"0.5", true}, {"-0.75", true},
        {"07911123456", false}, {"+447911123456", false}, {"1234567890123456", false},
        {"12345678901234567890", false}, {"1 234", false}, {"", false}, {"-", false}, {"-0", false},
        {"1.50", false}, {"1.", false}, {".5", false}, {"1e5", false}, {"1,5", false}, {" 12", false},
        {"12 ", false}, {"١٢٣", false}, {"0x1F", false}, {"00", false}};
    Env env;
    // All cases go into one row, so case i stands in column i + 1 of row 1.
    QStringList row;
    for (const auto &c : cases)
        row << QString::fromUtf8(c.first);
    const QString out = env.path(QStringLiteral("rule.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, {row}));
    const QByteArray sheet = readFile(unpackTo(env, out, QStringLiteral("x")) + QStringLiteral("/xl/worksheets/sheet1.xml"));
    for (int i = 0; i < cases.size(); ++i) {
        // The reference ends with its closing quote and starts at the tag, so the search for A1
        // cannot match AA1.
        const QByteArray ref = "<c r=\"" + SpreadsheetWriter::ColumnIndexToName(i + 1).toLatin1() + "1\"";
        // A number cell has no type attribute, so ">" follows the reference at once, while a text
        // cell has t="s" in between. Checking for both shows that each cell is there in exactly
        // one of the two forms, the empty text included.
        const int at = int(sheet.indexOf(ref + ">"));
        const int atText = int(sheet.indexOf(ref + " t=\"s\">"));
        EXPECT_EQ(at >= 0, cases[i].second) << cases[i].first;
        EXPECT_EQ(atText >= 0, !cases[i].second) << cases[i].first;
    }
    // openpyxl sees every text with every character, and the numbers as numbers.
    if (!havePython())
        GTEST_SKIP() << "no /usr/bin/python3";
    const QJsonArray got = readWithOpenpyxl(out);
    ASSERT_EQ(got.size(), 1);
    const QJsonArray cells = got.at(0).toArray();
    ASSERT_EQ(cells.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const QJsonArray cell = cells.at(i).toArray();
        // openpyxl may give an int or a float, so the check is that the value is no string and is
        // equal as a double.
        if (cases[i].second) {
            EXPECT_NE(cell.at(1).toString(), QStringLiteral("str")) << cases[i].first;
            EXPECT_DOUBLE_EQ(cell.at(0).toDouble(), QString::fromUtf8(cases[i].first).toDouble()) << cases[i].first;
        } else if (*cases[i].first) {
            // The empty text is passed over by the condition above, as its cell may come back as
            // None and then has no string type.
            EXPECT_EQ(cell.at(1).toString(), QStringLiteral("str")) << cases[i].first;
            EXPECT_EQ(cell.at(0).toString(), QString::fromUtf8(cases[i].first));
        }
    }
}

TEST(SpreadsheetWriterTest, OpenpyxlReadsEveryCellWeWrite)
{
    if (!havePython())
        GTEST_SKIP() << "no /usr/bin/python3";
    Env env;
    SheetRows table;
    // The rows below put each difficult text into a known place: the first column holds numbers
    // from row 4 on and texts before that, and one row goes beyond the three titles.
    table << QStringList{QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("Extra")};
    table << QStringList{QStringLiteral("+447911123456"), QStringLiteral("Hello & <welcome> \"friend\""), QStringLiteral("42")};
    table << QStringList{QStringLiteral("07911123456"), QStringLiteral("  edge blanks  "), QStringLiteral("line\nbreak")};
    table << QStringList{QStringLiteral("12345678901234567890"), QString::fromUtf8("Привет 😀 مرحبا"), QStringLiteral("cr\r\nlf")};
    table << QStringList{QStringLiteral("1"), QStringLiteral("bell\x07 and tab\there"), QStringLiteral("_x0041_ literal")};
    table << QStringList{QStringLiteral("2"), QString(), QStringLiteral("same")};
    table << QStringList{QStringLiteral("3"), QStringLiteral("same"), QStringLiteral("same"), QStringLiteral("beyond row 0")};
    table << QStringList{QStringLiteral("4")};
    const QString out = env.path(QStringLiteral("round.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, table));

    const QJsonArray got = readWithOpenpyxl(out);
    ASSERT_EQ(got.size(), table.size());
    for (int i = 0; i < table.size(); ++i) {
        const QJsonArray cells = got.at(i).toArray();
        // Runs over the table's own row length, since openpyxl fills shorter rows up to the widest
        // one.
        for (int j = 0; j < table[i].size(); ++j) {
            const QJsonArray cell = cells.at(j).toArray();
            const QString want = table[i][j];
            // Row 3 of the first column is a digit string of twenty places and must stay a text;
            // the rows from 4 on hold "1" to "4", which are numbers.
            if (want == QStringLiteral("42") || (j == 0 && i >= 4)) {
                EXPECT_EQ(cell.at(1).toString(), QStringLiteral("int")) << i << "," << j;
                EXPECT_EQ(QString::number(cell.at(0).toInteger()), want);
            } else if (want.isEmpty()) {
                // an empty text cell: openpyxl gives None or ""
                EXPECT_TRUE(cell.at(0).isNull() || cell.at(0).toString().isEmpty()) << i << "," << j;
            } else {
                // openpyxl leaves control characters in their escaped form.
                QString shown;
                // Builds what openpyxl is expected to show: the bell becomes "_x0007_", while tab,
                // line feed and carriage return come through as themselves. The literal "_x0041_"
                // is expected unchanged, which holds only if the writer has escaped its underscore
                // form.
                for (QChar ch : want)
                    shown += (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
                        ? QString::asprintf("_x%04X_", ch.unicode())
                        : QString(ch);
                EXPECT_EQ(cell.at(1).toString(), QStringLiteral("str")) << i << "," << j;
                EXPECT_EQ(cell.at(0).toString(), shown) << i << "," << j;
            }
        }
    }

    // And our own reader gives the same texts back.
    SpreadsheetWriter::ReadWorkbook(out, true);
    ASSERT_TRUE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());
    EXPECT_EQ(SpreadsheetWriter::Read_Sheet_Name(), QStringList{QStringLiteral("Sheet1")});
    Excel_Sheet_Number = 1;
    const SheetRows header = SpreadsheetWriter::ReadData_only_column();
    ASSERT_EQ(header.size(), 1);
    // The row wider than the titles counts, though the dimension says 3.
    EXPECT_EQ(Excel_Sheet_Columns, 4);
    // The title row has three cells; the fourth title comes from the wider row further down.
    EXPECT_EQ(header[0], table[0] + QStringList{QStringLiteral("Untitled Column 4")});
    const SheetRows rows = SpreadsheetWriter::ReadWorkbook(out, false);
    ASSERT_EQ(rows.size(), table.size());
    // value(j) gives an empty string beyond the end of a row, so a row that the reader has cut
    // after its last text still equals the row written.
    for (int i = 0; i < table.size(); ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(rows[i].value(j), table[i].value(j)) << i << "," << j;
}

TEST(SpreadsheetWriterTest, AnExportLeavesNoWorkFolderBehind)
{
    Env env;
    // Looks directly in the test's root, which takes the place of the temporary folder here.
    // Hidden is included so that a folder is not missed for its name.
    const auto workFolders = [&] {
        return QDir(env.root()).entryList({QStringLiteral("ombrix-xlsx-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    // Done, failed for want of a template, and a second one after both: the
    // numbers and messages never stay in the temporary folder.
    const QString a = env.path(QStringLiteral("a.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(a, {{QStringLiteral("Number")}, {QStringLiteral("+447700900123")}}));
    EXPECT_TRUE(workFolders().isEmpty()) << qPrintable(workFolders().join(' '));
    // The folder has to be gone from the object as well as from the disk, or a later release could
    // act on an old path.
    EXPECT_TRUE(spreadsheet->tmpDir().isEmpty());
    const QString templ = env.root() + QStringLiteral("/resources/Template.xlsx");
    // Moving the template away makes the export fail after it has started; it is moved back before
    // the third export, which has to work again.
    ASSERT_TRUE(QFile::rename(templ, templ + QStringLiteral(".away")));
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(env.path(QStringLiteral("b.xlsx")), {{QStringLiteral("Number")}}));
    EXPECT_TRUE(workFolders().isEmpty());
    ASSERT_TRUE(QFile::rename(templ + QStringLiteral(".away"), templ));
    const QString c = env.path(QStringLiteral("c.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(c, {{QStringLiteral("Number")}}));
    EXPECT_TRUE(workFolders().isEmpty());
    const QString dir = unpackTo(env, c, QStringLiteral("x"));
    // One string, the title. A second one would be the number of the first export, kept in a table
    // that was not emptied.
    EXPECT_EQ(readFile(dir + QStringLiteral("/xl/sharedStrings.xml")).count("<si>"), 1);

    // A load keeps its folder, every level of it private, until the import
    // dialog releases it.
    SpreadsheetWriter::ReadWorkbook(a, true);
    const QString work = spreadsheet->tmpDir();
    // The work folder has two levels: an outer one with the ombrix-xlsx name and ziptmp inside it,
    // which is the path the object holds.
    ASSERT_TRUE(work.endsWith(QStringLiteral("/ziptmp")));
    ASSERT_TRUE(QFileInfo(work + QStringLiteral("/xl/worksheets/sheet1.xml")).isFile());
    // Qt keeps the rights of others in the lowest hex digit and those of the group in the next, so
    // the mask 0x0077 covers both. The outer folder is checked through the parent of the work
    // path.
    for (const QString &folder : {QFileInfo(work).path(), work, work + QStringLiteral("/xl"), work + QStringLiteral("/xl/worksheets")})
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << qPrintable(folder);
    // The outer folder has to go too, not just ziptmp, which is why the listing is checked after
    // the path.
    SpreadsheetWriter::Release_Data();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST(SpreadsheetWriterTest, StaleWorkFoldersOfEndedCopiesAreRemoved)
{
    Env env;
    // A process that has ended: its pid names a killed copy's folder.
    const testsupport::Process_Result gone = testsupport::runProcess(QStringLiteral("/bin/true"), {});
    // The pid means something only if the process did start, and the folder is stale only once it
    // has finished, so both are checked before the names are built.
    ASSERT_TRUE(gone.started);
    const QString deadPid = QString::number(gone.pid);
    ASSERT_TRUE(gone.finished);
    const QString root = env.root();
    // Creates the folder below the root and returns its path. It uses EXPECT, since a lambda with
    // a result cannot use ASSERT.
    const auto dir = [&](const QString &name) {
        EXPECT_TRUE(QDir().mkpath(root + QLatin1Char('/') + name));
        return root + QLatin1Char('/') + name;
    };
    // Has several levels and a file at the bottom, so the removal has to be recursive and cannot
    // rely on the folder being empty.
    const QString stale = dir(QStringLiteral("ombrix-xlsx-%1-a1B2c3/ziptmp/xl/worksheets").arg(deadPid));
    QFile part(stale + QStringLiteral("/sheet1.xml"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    // The three kept folders stand for three reasons to leave one alone: the pid is our own, the
    // pid belongs to a running process, or the name holds no pid.
    const QString ours = dir(QStringLiteral("ombrix-xlsx-%1-zzzzzz").arg(QCoreApplication::applicationPid()));
    const QString running = dir(QStringLiteral("ombrix-xlsx-1-yyyyyy")); // a live process (init)
    const QString other = dir(QStringLiteral("ombrix-xlsx-notapid"));
    const QString outside = dir(QStringLiteral("keep/inside"));
    // The link carries the ended process's pid, so its being a link is all that protects it and
    // the folder it points to.
    const QString link = root + QStringLiteral("/ombrix-xlsx-%1-link00").arg(deadPid);
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/keep"), link));

    // The count is of work folders, not of the files and folders inside them.
    EXPECT_EQ(SpreadsheetWriter::Remove_Stale_Work_Folders(), 1);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/ombrix-xlsx-%1-a1B2c3").arg(deadPid)));
    // "outside" lies behind the link; were the link followed, the folder would be gone although
    // its own name never matched.
    for (const QString &kept : {ours, running, other, outside})
        EXPECT_TRUE(QFileInfo(kept).isDir()) << qPrintable(kept);
    // A link in the folder's name is not followed.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(SpreadsheetWriterTest, AFailedExportLeavesTheExistingFileAndSaysSo)
{
    Env env;
    testsupport::LogCapture log;
    const QString out = env.path(QStringLiteral("keep.xlsx"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Known content in the target, to tell an untouched file from one that was emptied or
    // replaced.
    f.write("previous export");
    f.close();
    // No template: the export fails and the old file stays as it was.
    QFile::remove(env.root() + QStringLiteral("/resources/Template.xlsx"));
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(out, {{QStringLiteral("Number")}}));
    EXPECT_EQ(readFile(out), QByteArray("previous export"));
    // A folder that does not exist.
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(env.path(QStringLiteral("no/such/dir/x.xlsx")), {{QStringLiteral("Number")}}));
    // A URL that is not a local file has no path to write to and is refused.
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(QUrl(QStringLiteral("https://example.org/x.xlsx")), {{QStringLiteral("Number")}}));
    // The hidden files have to be listed for the loop below, since the name it looks for starts
    // with a dot.
    EXPECT_FALSE(log.lines().isEmpty());
    // Nothing half-written beside the target.
    for (const QString &name : QDir(env.root()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(QStringLiteral(".keep.xlsx"))) << qPrintable(name);
}

TEST(SpreadsheetWriterTest, TwentySevenColumnsAndTenEqualTexts)
{
    Env env;
    QStringList titles;
    for (int i = 1; i <= 27; ++i)
        titles << QStringLiteral("T%1").arg(i);
    // Shorter than the title row on purpose: ten cells under 27 titles.
    QStringList same(10, QStringLiteral("dup"));
    const QString out = env.path(QStringLiteral("wide.xlsx"));
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, {titles, same}));
    const QString dir = unpackTo(env, out, QStringLiteral("x"));
    const QByteArray sheet = readFile(dir + QStringLiteral("/xl/worksheets/sheet1.xml"));
    // AA is column 27. The dimension and the spans of row 2 follow the widest row, though row 2
    // itself ends at column 10.
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:AA2\"/>"));
    EXPECT_TRUE(sheet.contains("<c r=\"AA1\" t=\"s\">"));
    EXPECT_TRUE(sheet.contains("<row r=\"2\" spans=\"1:27\">"));
    // One shared string for the ten equal texts.
    const QByteArray sst = readFile(dir + QStringLiteral("/xl/sharedStrings.xml"));
    // There are 27 + 10 = 37 text cells and 27 + 1 = 28 different texts.
    EXPECT_TRUE(sst.contains("count=\"37\" uniqueCount=\"28\""));
    EXPECT_EQ(sst.count("<t>dup</t>"), 1);
    // The titles take the indices 0 to 26, so the repeated text gets 27 and all ten cells point to
    // it.
    EXPECT_EQ(sheet.count("<v>27</v>"), 10);
    SpreadsheetWriter::ReadWorkbook(out, true);
    Excel_Sheet_Number = 1;
    SpreadsheetWriter::ReadData_only_column();
    EXPECT_EQ(SpreadsheetWriter::ReadWorkbook(out, false).value(1), same);
}

TEST(SpreadsheetWriterTest, TablesBeyondASheetsLimitsAreRefused)
{
    Env env;
    testsupport::LogCapture log;
    const QString out = env.path(QStringLiteral("limits.xlsx"));
    // One shared row, so the big table costs little.
    const SheetRows tooLong(1048577, QStringList{QStringLiteral("x")});
    // One row more than the 1048576 that a sheet can hold. The refusal must come without a file
    // being left at the target.
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(out, tooLong));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(log.contains(QStringLiteral("at most 1048576 rows")));

    // The title row is narrow and the second row has 16385 cells, so a check of the titles alone
    // would let this table through.
    SheetRows wide{{QStringLiteral("Number")}, QStringList(16385, QStringLiteral("w"))};
    EXPECT_FALSE(SpreadsheetWriter::WriteWorkbook(out, wide));
    EXPECT_FALSE(QFileInfo::exists(out));
    // With one cell fewer the row is exactly at the limit and must be accepted, its last cell in
    // XFD.
    wide[1].removeLast();
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(out, wide));
    const QByteArray sheet = readFile(unpackTo(env, out, QStringLiteral("x")) + QStringLiteral("/xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<c r=\"XFD2\" t=\"s\">"));
}

TEST(SpreadsheetWriterTest, TemplateIsBuiltWithSortedEntriesAndAFixedDate)
{
    // This is the template in the build folder, found through OMBRIX_BUILD_DIR, and not a copy
    // made for a test.
    const QString templ = qEnvironmentVariable("OMBRIX_BUILD_DIR") + QStringLiteral("/share/qova-ombrix/Template.xlsx");
    unzFile uf = unzOpen64(QFile::encodeName(templ).constData());
    ASSERT_TRUE(uf) << qPrintable(templ);
    QStringList names;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 fi {};
        char name[512] = {};
        ASSERT_EQ(unzGetCurrentFileInfo64(uf, &fi, name, sizeof name - 1, nullptr, 0, nullptr, 0), UNZ_OK);
        names << QString::fromUtf8(name);
        // 1 January 1980 is the earliest date a zip entry can carry. Minizip counts months from 0,
        // so January is 0 while the day is 1.
        EXPECT_EQ(fi.tmu_date.tm_year, 1980u) << name;
        EXPECT_EQ(fi.tmu_date.tm_mon, 0u) << name;
        EXPECT_EQ(fi.tmu_date.tm_mday, 1u) << name;
        // Method 8 is deflate, so an entry that is merely stored fails here.
        EXPECT_EQ(fi.compression_method, 8u) << name;
    }
    unzClose(uf);
    // A copy is sorted and compared with the list in archive order, so a single entry out of place
    // is enough to fail.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    // Sorted entries alone would also pass with a part left out, so the needed names are looked up
    // one by one.
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(part))) << part;
}
