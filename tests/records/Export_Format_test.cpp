/*
 * Checks how export rows become text, HTML, table cells and finally bytes on disk. Expected
 * strings are spelled out in full, so a changed tab or blank in a layout shows up.
 * Build_Export_Bytes joins a head and one block for each row, and every such piece is UTF-16 with
 * its own byte-order mark; format 0 is text and 1 is HTML. Write_Export_Pieces is then measured
 * against that builder: writing with a filter must give the same bytes as building from the kept
 * rows alone.
 */
#include "records/Export_Format.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::TempDataFolder;

namespace {
// Encodes a piece independently of the code under test: the mark FF FE, then each UTF-16 unit with
// its low byte first, so "H" becomes 48 00.
QByteArray utf16(const QString &s)
{
    QByteArray b = "\xFF\xFE";
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}
// The rule between entries, 76 characters wide; the expected layouts below all use it.
const QString L(76, '=');
} // namespace

TEST(ExportText, SentItemsModemTwoRowsHaveThreeByteOrderMarks)
{
    const QList<Export_Row> rows{{"1", "Hi", "01/01/2026", "Message sent successfully.", ""},
                                 {"2", "Yo\nthere", "02/01/2026", "Stopped.", ""}};
    const QByteArray bytes = Build_Export_Bytes(Export_Kind::Sent_Items_Modem, 0, rows);
    const QString head = L + "\n\n\t\t\t[ Ombrix - Sent Items]\t\t\t\n\n" + L + "\n";
    const QString r1 = "Date\t: 01/01/2026\nStatus\t: Message sent successfully.\nNumber\t: 1\nMessage\t: Hi\n" + L + "\n";
    const QString r2 = "Date\t: 02/01/2026\nStatus\t: Stopped.\nNumber\t: 2\nMessage\t: Yo\nthere\n" + L + "\n";
    // The marks inside the file are part of the format: encoding head and rows in one go would
    // give only the first and fail here.
    EXPECT_EQ(bytes, utf16(head) + utf16(r1) + utf16(r2));
    EXPECT_EQ(bytes.count("\xFF\xFE"), 3);
}

// A single row with a different value in each field shows which fields a kind prints and in what
// order. Templates print the message alone, and the Android kind has no status line.
TEST(ExportText, RowLayoutsPerKind)
{
    const Export_Row r{"5", "m", "d", "s", "Done (/dev/ttyUSB0)"};
    EXPECT_EQ(Export_Text_Row(Export_Kind::Sent_Items_Android, r), "Date\t: d\nNumber\t: 5\nMessage\t: m\n" + L + "\n");
    EXPECT_EQ(Export_Text_Row(Export_Kind::Run_Statuses, r),
              "Number\t\t: 5\nMessage\t\t: m\nCurrent Status\t: Done (/dev/ttyUSB0)\nSent Status\t: s\n" + L + "\n");
    EXPECT_EQ(Export_Text_Row(Export_Kind::Templates, r), "m\n" + L + "\n");
    EXPECT_EQ(Export_Text_Head(Export_Kind::Templates), L + "\n\n\t\t\t[ Ombrix - Templates]\t\t\t\n\n" + L + "\n");
}

// Order matters here: markup characters are escaped first, then line feeds become <br> and blanks
// become &nbsp;. The other way round, the brackets and ampersands just inserted would be escaped
// too. Only the message gets this treatment of blanks; "Done (" keeps its plain one.
TEST(ExportHtml, ValuesAreEscapedBeforeBreaksAndBlanks)
{
    const Export_Row r{"<1>", "a b&c\n\"q\"", "", "x<y", "Done (\"p\")"};
    EXPECT_EQ(Export_Html_Row(Export_Kind::Run_Statuses, r),
              "<tr><td  height = 50 class = style2><table>"
              "<tr><td width=60>Number</td><td>:&nbsp;&nbsp;</td><td>&lt;1&gt;</td>"
              "<tr><td width=60>Message</td><td>:&nbsp;&nbsp;</td><td>a&nbsp;b&amp;c<br>&quot;q&quot;</td>"
              "<tr><td width=100>Current Status</td><td>:&nbsp;&nbsp;</td><td>Done (&quot;p&quot;)</td>"
              "<tr><td width=100>Sent Status</td><td>:&nbsp;&nbsp;</td><td>x&lt;y</td>"
              "</table></td></tr>");
    // A template has no label, so its first two cells are empty, and the final line feed still
    // turns into a <br>.
    EXPECT_EQ(Export_Html_Row(Export_Kind::Templates, {"", "two words\n", "", "", ""}),
              "<tr><td  height = 50 class = style2><table><tr><td width=1></td><td></td><td>two&nbsp;words<br></td>"
              "</table></td></tr>");
    const QString head = Export_Html_Head(Export_Kind::Templates);
    EXPECT_TRUE(head.startsWith("<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><head>"
                                "<title>[ Ombrix - Templates ]</title>"));
    EXPECT_TRUE(head.endsWith("class =style3>Templates:</th></tr>"));
    EXPECT_TRUE(head.contains("bold;\tcolor: #ffffff;\t}style4"));
    const QByteArray file = Build_Export_Bytes(Export_Kind::Sent_Items_Android, 1, {r});
    EXPECT_EQ(file, utf16(Export_Html_Head(Export_Kind::Sent_Items_Android)) +
                        utf16(Export_Html_Row(Export_Kind::Sent_Items_Android, r)));
    EXPECT_FALSE(Export_Html_Row(Export_Kind::Sent_Items_Android, r).contains("Status"));
}

// Mode 0 keeps every status, 1 the sent ones, 2 the rest and 3 none. Sent means an exact,
// case-sensitive match with one of two texts, so "message sent successfully." with a small m lands
// under mode 2, as does an empty status.
TEST(ExportFilter, SentAndNotSent)
{
    struct {
        const char *status;
        bool sent;
    } cases[] = {{"Message sent successfully.", true}, {"Message sent to device.", true}, {"Excluded.", false},
                 {"Stopped.", false}, {"", false}, {"+CMS ERROR: 38", false}, {"message sent successfully.", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(Export_Filter_Keeps(1, c.status), c.sent) << c.status;
        EXPECT_EQ(Export_Filter_Keeps(2, c.status), !c.sent) << c.status;
        EXPECT_TRUE(Export_Filter_Keeps(0, c.status));
        EXPECT_FALSE(Export_Filter_Keeps(3, c.status));
    }
}

TEST(ExportTable, TitlesPerKind)
{
    const QList<Export_Row> rows{{"1", "m", "d", "s", "c"}};
    // The first row holds the titles. Current status "c" is placed before sent status "s", unlike
    // the order of the fields.
    EXPECT_EQ(Build_Export_Table(Export_Kind::Run_Statuses, rows),
              (QList<QStringList>{{"Number", "Message", "Current Status", "Sent Status"}, {"1", "m", "c", "s"}}));
    EXPECT_EQ(Build_Export_Table(Export_Kind::Sent_Items_Android, rows),
              (QList<QStringList>{{"Date", "Number", "Message"}, {"d", "1", "m"}}));
    EXPECT_EQ(Build_Export_Table(Export_Kind::Templates, rows), (QList<QStringList>{{"Template Message"}, {"m"}}));
}

TEST(ExportFile, NamesAndReplacingWrite)
{
    EXPECT_EQ(Export_Path_With_Type("/a/report", "txt"), "/a/report.txt");
    // The ending is compared without regard to case and is not doubled.
    EXPECT_EQ(Export_Path_With_Type("/a/report.TXT", "txt"), "/a/report.TXT");
    EXPECT_EQ(Export_Path_With_Type("/a/Items", Export_File_Type(1)), "/a/Items.html");
    // A different ending is treated as part of the name, and the right one is added after it.
    EXPECT_EQ(Export_Path_With_Type("/a/x.txt", "xlsx"), "/a/x.txt.xlsx");

    TempDataFolder tmp;
    const QString path = tmp.writeFile("out.txt", "old");
    struct stat before {}, after {};
    ::stat(QFile::encodeName(path).constData(), &before);
    const QList<Export_Row> rows{{"1", "sent", "d", "Message sent successfully.", ""}, {"2", "not", "d", "", ""}};
    const Export_Source source = Export_Source::Of(rows);
    // The 0 picks the text format and the final 1 the filter for sent rows, so the row with the
    // empty status must be missing.
    ASSERT_TRUE(Write_Export_Pieces(path, Export_Kind::Sent_Items_Modem, 0, source, 1));
    ::stat(QFile::encodeName(path).constData(), &after);
    EXPECT_EQ(TempDataFolder::readFile(path), Build_Export_Bytes(Export_Kind::Sent_Items_Modem, 0, {rows[0]}))
        << "the filter keeps the sent row only";
    // The new file exists beside the old one before taking its place, so the two cannot share an
    // inode number. An equal number would mean the old file was overwritten in place.
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename";
    // A folder under the target's name makes the write fail, and the folder must survive the
    // attempt.
    QDir().mkpath(tmp.root() + "/folder.txt");
    EXPECT_FALSE(Write_Export_Pieces(tmp.root() + "/folder.txt", Export_Kind::Templates, 1, source, 0));
    EXPECT_TRUE(QFileInfo(tmp.root() + "/folder.txt").isDir());
    // A missing parent folder is reported as a failure.
    EXPECT_FALSE(Write_Export_Pieces(tmp.root() + "/none/x.txt", Export_Kind::Templates, 1, source, 0));
}
