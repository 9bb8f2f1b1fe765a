// The exclusion list files without windows: the name check every reader and
// writer goes through, reading hostile name files, number files, and the
// file operations of save, rename and delete.
#include "records/Exclusion_Files.h"
#include "records/Export_Format.h"
#include "shell/Globals.h"
#include "shell/Recipient_List.h"
#include "shell/Shared_Functions.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

// GoogleTest finds this function through the argument's type and uses it to show a QString as
// readable text when a comparison fails.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::TempDataFolder;

namespace {

class ExclusionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary data folder exists already, as members are constructed before SetUp runs.
        // The paths are set before the files are created at them.
        Set_Data_Paths();
        Check_Path_And_Create_Files();
    }
    // Joins the path by hand and leaves out the name check, so a test can put a file or a folder
    // in a list's place on its own.
    QString list(const QString &name) const { return Exclusion_Folder_Path + "/" + name + ".QOVA"; }
    static QByteArray read(const QString &path) { return TempDataFolder::readFile(path); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Collects what the reader hands to its callback; answering true asks for the next number. The
    // outcome comes back through how, as an empty result alone does not tell an empty file from a
    // missing or unreadable one.
    static QStringList numbers(const QString &path, Exclusion_File_Read *how = nullptr)
    {
        QStringList out;
        const Exclusion_File_Read r = Read_Exclusion_Numbers(path, [&](QString &&n) {
            out << n;
            return true;
        });
        if (how)
            *how = r;
        return out;
    }

    TempDataFolder tmp;
};

} // namespace

TEST_F(ExclusionFiles, NameRulesInTheirOrder)
{
    using F = Exclusion_Name_Fault;
    const struct {
        QString name;
        F fault;
    } cases[] = {
        {"Staff", F::None},
        {QString::fromUtf8("Kunden ő"), F::None}, // code unit 337 is allowed
        {QString::fromUtf8("Ωmega 日本"), F::None},
        {"R & D (2)", F::None},
        {"..", F::None}, // "...QOVA" stays inside the folder
        {"", F::Empty},
        {"ExListIndex", F::Reserved},
        {"exlistindex", F::None}, // exact comparison
        {"a/b", F::Invalid},
        {"../../x", F::Invalid},
        {"a\\b", F::Invalid},
        {"a:b", F::Invalid},
        {"a\tb", F::Invalid},
        {QString("a") + QChar(0) + "b", F::Invalid},
        {QString::fromUtf8("Caf\u00e9"), F::Invalid}, // code unit 233
        {QString(QChar(0x80)), F::Invalid},
        {"a?b", F::Invalid},
        {"a%b", F::Invalid},
        {"a*b", F::Invalid},
        {"a|b", F::Invalid},
        {"a\"b", F::Invalid},
        {"a<b", F::Invalid},
        {"a>b", F::Invalid},
        {" Staff", F::Invalid}, // callers trim first; an untrimmed name names no file
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Check_Exclusion_Name(c.name), c.fault) << c.name.toStdString();
        // The check and the path must agree: a refused name gives an empty path, so a caller that
        // goes through this function gets no file to work on.
        EXPECT_EQ(Exclusion_List_File_Path(c.name).isEmpty(), c.fault != F::None) << c.name.toStdString();
    }
    EXPECT_EQ(Exclusion_List_File_Path("Staff"), QFileInfo(Exclusion_Folder_Path).absoluteFilePath() + "/Staff.QOVA");
    EXPECT_EQ(Exclusion_Name_Fault_Text(F::Empty), "Please enter exclusion list name.");
    EXPECT_EQ(Exclusion_Name_Fault_Text(F::Invalid), "Please enter a valid name.");
    EXPECT_EQ(Exclusion_Name_Fault_Text(F::Reserved), "Please enter the another name.");
}

TEST_F(ExclusionFiles, HostileNameFilesGiveOnlyListNames)
{
    // Blank lines, CR LF, BOM, control characters, a reserved name, paths
    // out of the folder, a repeat, invalid UTF-8 and no final line feed.
    write(Applied_Exclusion_Path, QByteArray("\xEF\xBB\xBF  Staff \r\n\n../../x\n..\\..\\y\nExListIndex\n"
                                             "A\x07" "B\n\t\n/etc/passwd\nStaff\nBad\xFF" "Name\nlast"));
    bool ok = false;
    // Staff loses the mark, the blanks and the carriage return. Lines with a slash or backslash,
    // the reserved name and the one with a control character are dropped, and the second Staff is
    // a repeat. The invalid byte becomes U+FFFD, which is allowed in a name, and the last line
    // counts without a line feed.
    EXPECT_EQ(Read_Exclusion_Names(Applied_Exclusion_Path, &ok),
              (QStringList{"Staff", QString("Bad") + QChar(0xFFFD) + "Name", "last"}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Read_Exclusion_Names(tmp.root() + "/missing", &ok).isEmpty());
    EXPECT_TRUE(ok) << "a missing file is an empty list";
    EXPECT_TRUE(Read_Exclusion_Names(tmp.root(), &ok).isEmpty());
    EXPECT_FALSE(ok) << "a folder is no readable name file";
}

TEST_F(ExclusionFiles, NameFileWritesAndTheAppend)
{
    ASSERT_TRUE(Write_Exclusion_Names(Exclusion_Index_Path, {"A", "B"}));
    EXPECT_EQ(read(Exclusion_Index_Path), "A\nB\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Exclusion_Index_Path).constData(), &st), 0);
    // The names file is readable and writable for its owner and closed to group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The append first ends a last line that lacks its line feed.
    write(Exclusion_Index_Path, "A\nB");
    ASSERT_TRUE(Append_Exclusion_Name(Exclusion_Index_Path, "C"));
    EXPECT_EQ(read(Exclusion_Index_Path), "A\nB\nC\n");
    // An empty list gives an empty file, not a lone line feed.
    ASSERT_TRUE(Write_Exclusion_Names(Applied_Exclusion_Path, {}));
    EXPECT_EQ(read(Applied_Exclusion_Path), "");
    QDir().mkpath(tmp.root() + "/folder");
    EXPECT_FALSE(Write_Exclusion_Names(tmp.root() + "/folder", {"A"}));
    EXPECT_FALSE(Append_Exclusion_Name(tmp.root() + "/folder", "A"));
}

TEST_F(ExclusionFiles, NumberFilesReadTrimmedAndWriteOneNumberALine)
{
    write(list("A"), "\xEF\xBB\xBF 111 \r\n\r\n222\n\n  \n+333\t\n444");
    Exclusion_File_Read how{};
    // The mark, blanks, tab, carriage returns and blank lines are gone, the leading plus is kept,
    // and 444 counts although no line feed follows it.
    EXPECT_EQ(numbers(list("A"), &how), (QStringList{"111", "222", "+333", "444"}));
    EXPECT_EQ(how, Exclusion_File_Read::Read);
    EXPECT_TRUE(numbers(list("Missing"), &how).isEmpty());
    EXPECT_EQ(how, Exclusion_File_Read::Missing);
    QDir().mkpath(list("Folder"));
    EXPECT_TRUE(numbers(list("Folder"), &how).isEmpty());
    EXPECT_EQ(how, Exclusion_File_Read::Unreadable);

    // each() answering false stops the read.
    int seen = 0;
    // The callback answers true for 111 and false for 222, so the remaining two numbers are not
    // handed over.
    Read_Exclusion_Numbers(list("A"), [&](QString &&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);

    ExclusionList rows;
    // The third row is no phone number: the writer puts out rows as UTF-8 as they stand and leaves
    // their check to its callers.
    for (const char *n : {"+447911123456", "0770", "x\xC3\xA9"})
        rows.append(ExclusionRow{QString::fromUtf8(n)});
    ASSERT_TRUE(Write_Exclusion_Numbers(list("B"), rows));
    EXPECT_EQ(read(list("B")), "+447911123456\n0770\nx\xC3\xA9\n");
    EXPECT_FALSE(Write_Exclusion_Numbers(list("Folder"), rows));
}

TEST_F(ExclusionFiles, CreateMoveAndRemoveTouchRegularFilesOnly)
{
    write(list("A"), "111\n");
    // Creating succeeds when a regular file is there afterwards, whether it is new or was there
    // before. A folder in its place makes it fail, as shown below.
    EXPECT_TRUE(Create_Exclusion_List_File(list("A")));
    EXPECT_EQ(read(list("A")), "111\n") << "an existing file is not changed";
    EXPECT_TRUE(Create_Exclusion_List_File(list("New")));
    EXPECT_TRUE(Is_Exclusion_List_File(list("New")));
    QDir().mkpath(list("Folder"));
    EXPECT_FALSE(Create_Exclusion_List_File(list("Folder")));

    // Never over an existing file; the source stays where it was.
    write(list("B"), "222\n");
    EXPECT_FALSE(Move_Exclusion_List_File(list("A"), list("B")));
    EXPECT_EQ(read(list("A")), "111\n");
    EXPECT_EQ(read(list("B")), "222\n");
    EXPECT_FALSE(Move_Exclusion_List_File(list("Folder"), list("C")));
    EXPECT_FALSE(Move_Exclusion_List_File(list("Missing"), list("C")));
    EXPECT_TRUE(Move_Exclusion_List_File(list("A"), list("C")));
    EXPECT_FALSE(QFileInfo::exists(list("A")));
    EXPECT_EQ(read(list("C")), "111\n");

    // A folder named like a list file is left with what it holds.
    write(list("Folder") + "/inside.txt", "keep");
    // The answer is true although the folder stays. That lets a delete drop the list's name while
    // whatever lies in the folder is kept.
    EXPECT_TRUE(Remove_Exclusion_List_File(list("Folder")));
    EXPECT_EQ(read(list("Folder") + "/inside.txt"), "keep");
    const QString target = tmp.writeFile("outside.txt", "keep");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(list("Link")).constData()), 0);
    // A link in the list's place must not lead the removal to its target outside the folder.
    EXPECT_TRUE(Remove_Exclusion_List_File(list("Link")));
    EXPECT_EQ(read(target), "keep");
    EXPECT_TRUE(Remove_Exclusion_List_File(list("C")));
    EXPECT_FALSE(QFileInfo::exists(list("C")));
    EXPECT_TRUE(Remove_Exclusion_List_File(list("C"))) << "nothing left to remove";
}

TEST(ExclusionExport, TextBannerThenOneNumberALineAndTheSheetTitle)
{
    const QByteArray head = QByteArray(76, '=') + "\n\n\t\t\t[ Ombrix - Exclusion Number List ]\t\t\t\n\n" +
                            QByteArray(76, '=') + "\n";
    EXPECT_EQ(Build_Exclusion_Export_Bytes({"+4477", "0123", "9"}), head + "+4477\n0123\n9\n");
    // The general export builder must give the same banner and lines as the direct one. Of the
    // five columns in a row it writes the first, so the row ends after "5".
    EXPECT_EQ(Build_Export_Bytes(Export_Kind::Exclusion_Numbers, 0, {{"5", "", "", "", ""}}), head + "5\n");
    // The sheet has no banner; its first row is the column title.
    EXPECT_EQ(Build_Export_Table(Export_Kind::Exclusion_Numbers, {{"5", "", "", "", ""}}),
              (QList<QStringList>{{"Exclusion Number"}, {"5"}}));
}
