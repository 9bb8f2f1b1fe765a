// Hostile files: names that climb out, bombs, DTDs with entities, files that
// are no archive. Each is refused, and nothing lands outside the private
// work folder.
#include "XlsxTestSupport.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/ZipArchive.h"
#include "core/Globals.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <minizip/zip.h>

using namespace xlsxtest;

namespace {

// Writes an archive whose entries carry exactly the given names.
QString rawArchive(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // minizip is called directly because it stores a name just as given. makePackage() would first
    // create a file of that name, and "../x" would then land outside its folder.
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zf);
    for (const auto &e : entries) {
        zip_fileinfo zi {};
        // Level 9 deflate keeps the long run of zeros in the bomb test small on disk. The last 0
        // turns off zip64 for the entry, which is enough for data below 4 GiB.
        EXPECT_EQ(zipOpenNewFileInZip64(zf, e.first.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0), ZIP_OK);
        zipWriteInFileInZip(zf, e.second.constData(), unsigned(e.second.size()));
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory; without it the file would not be a readable archive.
    zipClose(zf, nullptr);
    return path;
}

// Compares the tree with an earlier listing, and each file that is new must lie in the ziptmp part
// of a work folder. Paths are relative to the root, so a file dropped straight into the root fails
// the prefix test.
bool onlyInsideWorkFolders(const Env &env, const QStringList &before)
{
    for (const QString &f : env.allFiles()) {
        if (before.contains(f))
            continue;
        if (!f.startsWith(QStringLiteral("ombrix-xlsx-")) || !f.contains(QStringLiteral("/ziptmp/")))
            return false;
    }
    return true;
}

} // namespace

TEST(SpreadsheetHostileTest, NamesThatClimbOutAreNeverUnpacked)
{
    // Refused are a ".." part with either kind of slash, a leading slash, a drive letter and an
    // empty part. A trailing slash marks a folder and is allowed, and "a..b" passes because the
    // dots are not a whole part of the path.
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("../x")));
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("/x")));
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("..\\x")));
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("xl/../../x")));
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("C:\\x")));
    EXPECT_FALSE(ZipArchive::isSafeEntryName(QStringLiteral("xl//x")));
    EXPECT_TRUE(ZipArchive::isSafeEntryName(QStringLiteral("xl/worksheets/")));
    EXPECT_TRUE(ZipArchive::isSafeEntryName(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(ZipArchive::isSafeEntryName(QStringLiteral("a..b/x")));

    Env env;
    // The archive lies two folders below the root, so a name that climbs from there would still
    // end in a place allFiles() looks through.
    QDir().mkpath(env.path(QStringLiteral("deep/down")));
    for (const char *name : {"../x", "/x", "..\\x", "xl/../../x"}) {
        // The harmless sheet comes first, so a reader that merely skipped the second entry would
        // still have a sheet to load. The check for no sheets therefore demands that the whole
        // archive is refused.
        const QString path = rawArchive(env.path(QStringLiteral("deep/down/evil.xlsx")),
                                        {{"xl/worksheets/sheet1.xml", "<worksheet/>"}, {name, "owned"}});
        // Taken after the archive is written, so the archive itself does not count as new.
        const QStringList before = env.allFiles();
        SpreadsheetWriter::ReadWorkbook(path, true);
        EXPECT_FALSE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets()) << name;
        EXPECT_TRUE(onlyInsideWorkFolders(env, before)) << name;
        // An absolute name would land outside the root, where allFiles() cannot see it.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/x")));
        // This also looks inside the work folders: the entry must not be unpacked under a
        // shortened name either.
        for (const QString &f : env.allFiles())
            EXPECT_FALSE(f.endsWith(QStringLiteral("/x")) || f == QStringLiteral("x")) << qPrintable(f);
    }
}

TEST(SpreadsheetHostileTest, BombsAndTooManyEntriesStop)
{
    Env env;
    // 200 MiB of zeros in a few hundred KiB.
    const QByteArray zeros(200 * 1024 * 1024, '\0');
    const QString bomb = rawArchive(env.path(QStringLiteral("bomb.xlsx")), {{"xl/worksheets/sheet1.xml", zeros}});
    ZipArchive::Limits limits;
    QDir().mkpath(env.path(QStringLiteral("out")));
    // The default limits must stop this entry. Some output may be on disk by then, so the size
    // check asks only for less than the full 209715200 bytes; a file that is not there has size 0
    // and passes as well.
    ZipArchive::UnpackResult r = ZipArchive::unpack(bomb, env.path(QStringLiteral("out")), limits);
    EXPECT_FALSE(r.ok);
    EXPECT_LT(QFileInfo(env.path(QStringLiteral("out/xl/worksheets/sheet1.xml"))).size(), 200 * 1024 * 1024);
    SpreadsheetWriter::ReadWorkbook(bomb, true);
    EXPECT_FALSE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());

    // Past the entry limit (a small limit keeps the fixture small).
    QList<QPair<QByteArray, QByteArray>> many;
    for (int i = 0; i < 12; ++i)
        many.append({QByteArray("f") + QByteArray::number(i), "x"});
    const QString crowd = rawArchive(env.path(QStringLiteral("crowd.xlsx")), many);
    // 12 entries against a limit of 10. Whatever was unpacked before the refusal, no more than 10
    // files may be there.
    limits.maxEntries = 10;
    QDir().mkpath(env.path(QStringLiteral("out2")));
    r = ZipArchive::unpack(crowd, env.path(QStringLiteral("out2")), limits);
    EXPECT_FALSE(r.ok);
    EXPECT_LE(QDir(env.path(QStringLiteral("out2"))).entryList(QDir::Files).size(), 10);
    // The total limit.
    limits = ZipArchive::Limits();
    // The limits were reset first, so the entry limit cannot be the cause: one entry of 4000 bytes
    // exceeds the total of 1000.
    limits.maxTotalBytes = 1000;
    const QString big = rawArchive(env.path(QStringLiteral("big.xlsx")), {{"a", QByteArray(4000, 'a')}});
    QDir().mkpath(env.path(QStringLiteral("out3")));
    EXPECT_FALSE(ZipArchive::unpack(big, env.path(QStringLiteral("out3")), limits).ok);
}

TEST(SpreadsheetHostileTest, DocumentTypesAndEntitiesAreNotRead)
{
    Env env;
    // Capturing starts before the load, so the messages of every read below are in the log.
    testsupport::LogCapture log;
    // Expanded, lol2 would be "lol" five times over. The log check looks for "lollol" for that
    // reason: it appears in expanded text but not in the entity names, which an error message may
    // quote.
    const QByteArray laugh =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;\">]>";
    // In the sheet part.
    auto parts = workbookParts("", {"a"});
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        laugh + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row>"
                "<c r=\"A1\" t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
    // In the shared strings.
    parts[QStringLiteral("xl/sharedStrings.xml")] =
        laugh + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&lol2;</t></si></sst>";
    // And an external entity in the workbook part.
    parts[QStringLiteral("xl/workbook.xml")] =
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets><sheet name=\"&x;\"/></sheets></workbook>";
    const QString path = makePackage(env.path(QStringLiteral("dtd.xlsx")), parts);
    SpreadsheetWriter::ReadWorkbook(path, true);
    EXPECT_TRUE(spreadsheet->sharedStrings().isEmpty());
    EXPECT_TRUE(SpreadsheetWriter::Read_Sheet_Name().isEmpty());
    Excel_Sheet_Number = 1;
    EXPECT_TRUE(SpreadsheetWriter::ReadData_only_column().isEmpty());
    EXPECT_TRUE(SpreadsheetWriter::ReadWorkbook(path, false).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Error: ")));
    // "root:" is how the password file usually begins, so finding it in the log would mean the
    // external entity had been fetched.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("lollol")) || line.contains(QStringLiteral("root:")));

    // The repairing parse does not read a declaration it meets inside the
    // content either: the references stay unexpanded.
    const QString inside = makePackage(
        env.path(QStringLiteral("inside.xlsx")),
        workbookParts(laugh.mid(laugh.indexOf("<!DOCTYPE")) + "<sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>a&lol2;b</t></is>"
                      "</c></row></sheetData>",
                      {}));
    SpreadsheetWriter::ReadWorkbook(inside, true);
    SpreadsheetWriter::ReadData_only_column();
    const SheetRows rows = SpreadsheetWriter::ReadWorkbook(inside, false);
    // The reference is dropped and the text around it kept: "a&lol2;b" becomes "ab".
    EXPECT_EQ(rows.value(0).value(0), QStringLiteral("ab"));
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            EXPECT_FALSE(cell.contains(QStringLiteral("lol"))) << qPrintable(cell);
}

TEST(SpreadsheetHostileTest, NoArchiveAndTruncatedArchive)
{
    Env env;
    const QString text = env.path(QStringLiteral("notes.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Just some text, renamed.\n");
    // Closed before the load, so the text has left the buffer and is on disk.
    f.close();
    SpreadsheetWriter::ReadWorkbook(text, true);
    EXPECT_FALSE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets());
    EXPECT_FALSE(QFileInfo::exists(spreadsheet->tmpDir() + QStringLiteral("/xl/worksheets")));
    EXPECT_TRUE(SpreadsheetWriter::Read_Sheet_Name().isEmpty());

    const QString good = env.path(QStringLiteral("good.xlsx"));
    SheetRows table{{QStringLiteral("Number"), QStringLiteral("Message")}};
    // The LL suffix makes the sum 64-bit, as 447900000000 does not fit into 32 bits.
    for (int i = 0; i < 2000; ++i)
        table << QStringList{QString::number(447900000000LL + i), QStringLiteral("message %1").arg(i)};
    ASSERT_TRUE(SpreadsheetWriter::WriteWorkbook(good, table));
    const QByteArray bytes = readFile(good);
    // A zip archive has its central directory at the end, so even a cut of a thousandth damages it
    // though nearly all the data is there.
    for (const double cut : {0.5, 0.9, 0.999}) {
        const QString truncated = env.path(QStringLiteral("cut.xlsx"));
        QFile t(truncated);
        // The same file name serves every cut, and Truncate clears what the last round left.
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(bytes.left(int(bytes.size() * cut)));
        t.close();
        SpreadsheetWriter::ReadWorkbook(truncated, true);
        EXPECT_FALSE(SpreadsheetWriter::Loaded_Workbook_Has_Sheets()) << cut;
    }
}

TEST(ZipArchiveTest, PackAndUnpackRoundTrip)
{
    Env env;
    const QString src = env.path(QStringLiteral("src"));
    // A folder with nothing in it survives only if it gets an entry of its own, which is checked
    // after the unpack.
    QDir().mkpath(src + QStringLiteral("/pkg/empty"));
    QDir().mkpath(src + QStringLiteral("/pkg/sub"));
    // Several deflate blocks (packed side by side), text and noise mixed.
    QByteArray big;
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The 32-bit
    // unsigned arithmetic is meant to wrap.
    quint32 seed = 12345;
    while (big.size() < 5 * 1024 * 1024 + 777) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits, 0 to 15, choose between a line of text and one byte of noise. The
        // first step gives 3554416254, whose top four bits are 13, so the data begins with the
        // noise byte 211.
        big += (seed >> 28) < 8 ? QByteArray("<row r=\"1\"><c><v>") + QByteArray::number(seed) + "</v></c></row>\n"
                                : QByteArray(1, char(seed >> 24));
    }
    const QMap<QString, QByteArray> files = {{QStringLiteral("pkg/sub/big.bin"), big},
                                             {QStringLiteral("pkg/a.txt"), QByteArray("alpha")},
                                             {QStringLiteral("pkg/zero.txt"), QByteArray()},
                                             {QStringLiteral("top.xml"), QByteArray("<x/>")}};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(src + QLatin1Char('/') + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    const QString archive = env.path(QStringLiteral("round.zip"));
    QString error;
    // A folder and a single file are passed, and entry names begin at the last part of each path:
    // pkg/a.txt and top.xml.
    ASSERT_TRUE(ZipArchive::create(archive, {src + QStringLiteral("/pkg"), src + QStringLiteral("/top.xml")}, &error))
        << qPrintable(error);
    const QString out = env.path(QStringLiteral("out"));
    QDir().mkpath(out);
    const ZipArchive::UnpackResult r = ZipArchive::unpack(archive, out);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(readFile(out + QLatin1Char('/') + it.key()), it.value()) << qPrintable(it.key());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/pkg/empty")).isDir());
    // Only files are listed here, in sorted order; the empty folder is missing from this list but
    // appears as pkg/empty/ in the listing below.
    EXPECT_EQ(r.files, (QStringList{"pkg/a.txt", "pkg/sub/big.bin", "pkg/zero.txt", "top.xml"}));
    // An independent reader agrees.
    if (havePython()) {
        // testzip() reads every entry and checks its CRC, and it returns None only if all of them
        // match.
        const QByteArray listing = runPython(QStringLiteral(
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "print(' '.join(i.filename for i in z.infolist()))\n"), {archive});
        EXPECT_EQ(listing.trimmed(), QByteArray("pkg/a.txt pkg/empty/ pkg/sub/big.bin pkg/zero.txt top.xml"));
    }
}
