#include "core/Number_File_Reader.h"

#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::TempDataFolder;

namespace {

QByteArray encoded(QStringConverter::Encoding enc, const QString &text)
{
    QStringEncoder encoder(enc, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QStringList lines(std::initializer_list<const char16_t *> items)
{
    QStringList out;
    for (const char16_t *s : items)
        out << QString::fromUtf16(s);
    return out;
}

} // namespace

TEST(NumberFileReader, CandidatesFromSmallFiles)
{
    TempDataFolder tmp;
    const QString three = QStringLiteral("+1 (234) 567-890\n{0123456789}\nabc\n");
    const QStringList threeOut = lines({u"+1234567890", u"0123456789", u"abc"});
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"lf.txt", three.toUtf8(), threeOut},
        {"crlf.txt", QByteArray("+1 (234) 567-890\r\n{0123456789}\r\nabc\r\n"), threeOut},
        {"cr.txt", QByteArray("+1 (234) 567-890\r{0123456789}\rabc"), threeOut},
        {"bom8.txt", encoded(QStringConverter::Utf8, three), threeOut},
        {"bom16le.txt", encoded(QStringConverter::Utf16LE, three), threeOut},
        {"bom16be.txt", encoded(QStringConverter::Utf16BE, three), threeOut},
        {"bom32le.txt", encoded(QStringConverter::Utf32LE, three), threeOut},
        // Invalid UTF-8 is read with a replacement character, not dropped.
        {"latin1.txt", QByteArray("123\n4\xE9" "5\n"), lines({u"123", u"4\uFFFD5"})},
        // Blank lines clean to nothing and are not candidates.
        {"blank.txt", QByteArray("\n  \n-\n789"), lines({u"789"})},
        // CSV: any line end, one-column lines, quoted fields with commas, quotes and line breaks.
        {"cr.csv", QByteArray("111,a\r222,b\r"), lines({u"111", u"a", u"222", u"b"})},
        {"lf.csv", QByteArray("111,a\n222,b\n"), lines({u"111", u"a", u"222", u"b"})},
        {"crlf.CSV", QByteArray("111,a\r\n222,b\r\n"), lines({u"111", u"a", u"222", u"b"})},
        {"onecol.csv", QByteArray("111\n222\n"), lines({u"111", u"222"})},
        {"quoted.csv", QByteArray("\"+44 7911, 123\",\"x\"\"y\"\n\"55\n66\",77,\n"),
         lines({u"+447911123", u"x\"y", u"55\n66", u"77"})},
        {"bom.csv", encoded(QStringConverter::Utf16LE, QStringLiteral("1,2\r\n3")), lines({u"1", u"2", u"3"})},
        // RTF: plain text, one line per paragraph, formatting inside a number.
        {"list.rtf", QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 +44 {\\b 7911} 123456\\par 07911\\i 123\\i0 456\\par}"),
         lines({u"+447911123456", u"07911123456"})},
        // The extension decides: RTF markup in a .txt file is text.
        {"markup.txt", QByteArray("{\\b 123}\n"), lines({u"b123"})},
    };
    for (const Case &c : cases) {
        const QString path = tmp.writeFile(QString::fromLatin1(c.name), c.bytes);
        QStringList got;
        ASSERT_TRUE(Read_Number_File_Candidates(path, got)) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(NumberFileReader, LoadFailures)
{
    TempDataFolder tmp;
    QStringList got{QStringLiteral("old")};
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.writeFile("empty.txt", QByteArray()), got));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.writeFile("nul.txt", QByteArray("123\0" "456\n", 8)), got));
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.writeFile("png.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), got));
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.writeFile("plain.rtf", QByteArray("12345\n")), got));
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.writeFile("bomonly.txt", QByteArray("\xEF\xBB\xBF")), got));
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.root() + "/missing.txt", got));

    // A folder, a FIFO (opening it would block) and a file over the cap.
    QDir(tmp.root()).mkpath("folder.txt");
    EXPECT_FALSE(Read_Number_File_Candidates(tmp.root() + "/folder.txt", got));
    const QString fifo = tmp.root() + "/pipe.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(Read_Number_File_Candidates(fifo, got));
    const QString big = tmp.writeFile("big.txt", QByteArray("123\n"));
    {
        QFile f(big);
        ASSERT_TRUE(f.resize(Number_File_Max_Bytes + 1)); // sparse: no real 100 MB written
    }
    EXPECT_FALSE(Read_Number_File_Candidates(big, got));
    {
        QFile f(big);
        ASSERT_TRUE(f.resize(4));
    }
    EXPECT_TRUE(Read_Number_File_Candidates(big, got));
}

TEST(NumberFileReader, AdmissibleNumbersInFileOrderWithTheirCounts)
{
    TempDataFolder tmp;
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList handed;
        int readable;
    } cases[] = {
        // Blank and markup-only lines are no candidates; "abc" and "+" are
        // candidates the admission check refuses.
        {"mixed.txt", QByteArray("+1 (234) 567-890\n\n-\nabc\n+\n{0123}\n"), lines({u"+1234567890", u"0123"}), 4},
        {"mixed.csv", QByteArray("111,abc,\"22 2\"\r\n,+44+1\r\n"), lines({u"111", u"222"}), 4},
        {"list.rtf", QByteArray("{\\rtf1\\ansi 0791{\\b 1}\\par x\\par}"), lines({u"07911"}), 2},
    };
    for (const Case &c : cases) {
        QStringList handed;
        Number_File_Counts counts;
        EXPECT_EQ(Read_Admissible_Numbers(
                      tmp.writeFile(QString::fromLatin1(c.name), c.bytes),
                      [&](QString &&n) {
                          handed << n;
                          return true;
                      },
                      &counts),
                  Number_File_Read::Read)
            << c.name;
        EXPECT_EQ(handed, c.handed) << c.name;
        EXPECT_EQ(counts.readable, c.readable) << c.name;
        EXPECT_EQ(counts.admitted, c.handed.size()) << c.name;
    }

    // A keep() that answers false ends the read there, counts included.
    const QString three = tmp.writeFile("three.txt", QByteArray("111\nabc\n222\n333\n"));
    QStringList handed;
    Number_File_Counts counts;
    EXPECT_EQ(Read_Admissible_Numbers(
                  three,
                  [&](QString &&n) {
                      handed << n;
                      return handed.size() < 2;
                  },
                  &counts),
              Number_File_Read::Read);
    EXPECT_EQ(handed, lines({u"111", u"222"}));
    EXPECT_EQ(counts.readable, 3);
    EXPECT_EQ(counts.admitted, 2);

    // Bytes that cannot be read are told from bytes without text.
    QDir(tmp.root()).mkpath("folder.txt");
    const struct {
        QString path;
        Number_File_Read expected;
    } failures[] = {
        {tmp.root() + "/missing.txt", Number_File_Read::Unreadable},
        {tmp.root() + "/folder.txt", Number_File_Read::Unreadable},
        {tmp.writeFile("empty.txt", QByteArray()), Number_File_Read::No_Text},
        {tmp.writeFile("nul.txt", QByteArray("123\0" "456\n", 8)), Number_File_Read::No_Text},
        {tmp.writeFile("plain.rtf", QByteArray("12345\n")), Number_File_Read::No_Text},
    };
    for (const auto &f : failures) {
        int calls = 0;
        EXPECT_EQ(For_Each_Number_Candidate(f.path, [&](QString &&) { return ++calls, true; }), f.expected)
            << f.path.toStdString();
        EXPECT_EQ(calls, 0);
    }
}

TEST(NumberFileReader, KindByUpperCasedExtension)
{
    EXPECT_EQ(Number_File_Kind_Of("/a/b.CsV"), Number_File_Kind::Csv);
    EXPECT_EQ(Number_File_Kind_Of("/a/b.rtf"), Number_File_Kind::Rtf);
    EXPECT_EQ(Number_File_Kind_Of("/a/b.txt"), Number_File_Kind::Text);
    EXPECT_EQ(Number_File_Kind_Of("/a/b.dat"), Number_File_Kind::Text);
    EXPECT_EQ(Number_File_Kind_Of("/a.csv/b"), Number_File_Kind::Text);
}

TEST(NumberFileReader, SummaryAndFailureTexts)
{
    EXPECT_EQ(Import_Summary_Text(7, 4, 2, 1),
              QStringLiteral("No contacts have been imported to the list.\n\n\nHere is the summary:\n\n"
                             "==========================\nTotal readable records = 7\n\nValid numbers = 4\n\n"
                             "Skipped due to user settings = 2\n\nExcluded due to user settings = 1\n"
                             "==========================\n"));
    EXPECT_EQ(Load_Failure_Text(),
              QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
                             "Recipient number is skipped because of using 'Skip Duplicate Numbers' or 'Exclusion List' option."));
}
