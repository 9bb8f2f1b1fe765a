// The exclusion list files without windows: the name check every reader and
// writer goes through, reading hostile name files, number files, and the
// file operations of save, rename and delete.
#include "core/Globals.h"
#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"
#include "records/Exclusion_Files.h"
#include "records/Export_Format.h"
#include "records/Record_Files.h"
#include "support/Process_Alive.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// GoogleTest finds this function through the argument's type and uses it to show a QString as
// readable text when a comparison fails.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::TempDataFolder;

namespace {

// The step of its file work at which a child process kills itself.
int g_killAt = 0;
int g_steps = 0;
void Kill_At_Step(const char *)
{
    if (++g_steps == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

std::unique_ptr<ExclusionList> numberRows(const QStringList &numbers)
{
    auto rows = std::make_unique<ExclusionList>();
    for (const QString &n : numbers)
        rows->append(ExclusionRow{n});
    return rows;
}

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

    // Lays out the lists: every name file given, and a number file per list.
    void layOut(const QStringList &index, const QStringList &applied, const std::map<QString, QStringList> &lists)
    {
        QDir(Exclusion_Folder_Path).removeRecursively();
        Check_Path_And_Create_Files();
        write(Exclusion_Index_Path, Exclusion_Lines_Bytes(index));
        write(Applied_Exclusion_Path, Exclusion_Lines_Bytes(applied));
        for (const auto &[name, numbers] : lists)
            write(list(name), Exclusion_Lines_Bytes(numbers));
    }
    // Every name either name file holds names a regular file holding that
    // list's numbers.
    void expectNamedListsWhole(const std::map<QString, QStringList> &lists, const std::string &where)
    {
        for (const QString &path : {Exclusion_Index_Path, Applied_Exclusion_Path})
            for (const QString &name : Read_Exclusion_Names(path)) {
                ASSERT_TRUE(lists.count(name)) << where << ": unknown list " << name.toStdString();
                Exclusion_File_Read how{};
                EXPECT_EQ(numbers(list(name), &how), lists.at(name)) << where << ": " << name.toStdString();
                EXPECT_EQ(how, Exclusion_File_Read::Read) << where << ": " << name.toStdString();
            }
    }
    // No temporary copy is left in either folder.
    void expectNoCopies(const std::string &where)
    {
        for (const QString &folder : {Ombrix_Data_Folder_Path, Exclusion_Folder_Path})
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_FALSE(name.contains("%ombrix-rewrite%")) << where << ": " << name.toStdString();
    }
    // Runs `op` in a child process that kills itself at its k-th file step,
    // for k = 1, 2, ... until a run gets to its end. `setUp` lays out the
    // files before each run. After each, while the killed child is still an
    // unreaped zombie, the start-up sweep runs on both folders; then
    // `check` (the step, whether the run finished) looks at what is left.
    // Returns how many runs were cut short.
    int killAtEachStep(const std::function<void()> &setUp, const std::function<bool()> &op,
                       const std::function<void(int, bool)> &check)
    {
        for (int k = 1; k <= 60; ++k) {
            setUp();
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid < 0) {
                ADD_FAILURE() << "fork";
                return 0;
            }
            if (pid == 0) {
                g_killAt = k;
                g_steps = 0;
                Set_File_Step_Hook(&Kill_At_Step);
                ::_exit(op() ? 0 : 3);
            }
            for (int i = 0; i < 10000 && testsupport::processAlive(pid); ++i)
                QThread::msleep(1);
            Remove_Stale_Rewrite_Copies(Ombrix_Data_Folder_Path);
            Remove_Stale_Rewrite_Copies(Exclusion_Folder_Path);
            int status = 0;
            EXPECT_EQ(::waitpid(pid, &status, 0), pid);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            const std::string where = "killed at step " + std::to_string(k);
            if (!killed) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run without a kill succeeds";
            }
            expectNoCopies(killed ? where : "finished");
            check(k, !killed);
            if (!killed)
                return k - 1;
        }
        ADD_FAILURE() << "the operation never ended";
        return 0;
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
        {QString(50, QChar(0x0151)), F::None}, // 50 units
        {QString(51, 'a'), F::Invalid},
        {QString(48, 'a') + QString::fromUtf8("\U0001F600"), F::None}, // a pair is two units
        {QString(49, 'a') + QString::fromUtf8("\U0001F600"), F::Invalid},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Check_Exclusion_Name(c.name), c.fault) << c.name.toStdString();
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
                                             "A\x07" "B\n\t\n/etc/passwd\nStaff\nBad\xFF" "Name\n") +
                                      QByteArray(51, 'L') + "\n" + QByteArray(50, 'K') + "\nlast");
    bool ok = false;
    EXPECT_EQ(Read_Exclusion_Names(Applied_Exclusion_Path, &ok),
              (QStringList{"Staff", QString("Bad") + QChar(0xFFFD) + "Name", QString(50, 'K'), "last"}))
        << "a name longer than 50 units is no list name";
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

TEST_F(ExclusionFiles, CreateLinkAndRemoveTouchRegularFilesOnly)
{
    write(list("A"), "111\n");
    EXPECT_TRUE(Create_Exclusion_List_File(list("A")));
    EXPECT_EQ(read(list("A")), "111\n") << "an existing file is not changed";
    EXPECT_TRUE(Create_Exclusion_List_File(list("New")));
    EXPECT_TRUE(Is_Exclusion_List_File(list("New")));
    QDir().mkpath(list("Folder"));
    EXPECT_FALSE(Create_Exclusion_List_File(list("Folder")));

    // Never over another file; a file that holds the same bytes is taken as
    // the link a cut-short rename left.
    write(list("B"), "222\n");
    EXPECT_FALSE(Link_Exclusion_List_File(list("A"), list("B")));
    EXPECT_EQ(read(list("A")), "111\n");
    EXPECT_EQ(read(list("B")), "222\n");
    EXPECT_FALSE(Link_Exclusion_List_File(list("Folder"), list("C")));
    EXPECT_FALSE(Link_Exclusion_List_File(list("Missing"), list("C")));
    EXPECT_FALSE(Link_Exclusion_List_File(list("A"), list("A")));
    EXPECT_TRUE(Link_Exclusion_List_File(list("A"), list("C")));
    EXPECT_EQ(read(list("A")), "111\n");
    EXPECT_EQ(read(list("C")), "111\n");
    EXPECT_TRUE(Link_Exclusion_List_File(list("A"), list("C"))) << "the same file";
    write(list("D"), "111\n");
    EXPECT_TRUE(Link_Exclusion_List_File(list("A"), list("D"))) << "the same bytes";
    write(list("D"), "1111\n");
    EXPECT_FALSE(Link_Exclusion_List_File(list("A"), list("D")));

    // A folder named like a list file is left with what it holds.
    write(list("Folder") + "/inside.txt", "keep");
    EXPECT_TRUE(Remove_Exclusion_List_File(list("Folder")));
    EXPECT_EQ(read(list("Folder") + "/inside.txt"), "keep");
    EXPECT_TRUE(Remove_Exclusion_List_File(list("C")));
    EXPECT_FALSE(QFileInfo::exists(list("C")));
    EXPECT_EQ(read(list("A")), "111\n") << "its other name keeps the list";
    EXPECT_TRUE(Remove_Exclusion_List_File(list("C"))) << "nothing left to remove";
}

// A link in a list file's place, to a file outside the folder or to
// nothing, and a FIFO: no read, write, create, link, rename, delete or save
// follows or replaces it.
TEST_F(ExclusionFiles, ListFilesThatAreLinksOrSpecialAreNeitherFollowedNorReplaced)
{
    const QString target = tmp.writeFile("outside.txt", "999\n");
    ::chmod(QFile::encodeName(target).constData(), 0644);
    const auto link = [](const QString &to, const QString &at) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    link(target, list("Link"));
    link(tmp.root() + "/made-through-link.txt", list("Dangling"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(list("Fifo")).constData(), 0600), 0);
    write(Exclusion_Index_Path, "Link\nDangling\nFifo\n");
    write(Applied_Exclusion_Path, "Link\n");

    ExclusionList rows;
    rows.append(ExclusionRow{"123"});
    for (const QString &name : {QString("Link"), QString("Dangling"), QString("Fifo")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Exclusion_List_File_Path(name);
        Exclusion_File_Read how{};
        EXPECT_TRUE(numbers(path, &how).isEmpty());
        EXPECT_EQ(how, Exclusion_File_Read::Unreadable);
        EXPECT_FALSE(Is_Exclusion_List_File(path));
        EXPECT_FALSE(Create_Exclusion_List_File(path));
        EXPECT_FALSE(Write_Exclusion_Numbers(path, rows));
        EXPECT_FALSE(Link_Exclusion_List_File(path, list("Renamed")));
        EXPECT_FALSE(Rename_Exclusion_List_Files(path, list("Renamed"),
                                                 {{Exclusion_Index_Path, {name}, {"Renamed"}}}));
        EXPECT_FALSE(Save_New_Exclusion_List(name, rows));
        EXPECT_TRUE(Remove_Exclusion_List_File(path)) << "nothing regular is there";
    }
    write(list("A"), "111\n");
    EXPECT_FALSE(Link_Exclusion_List_File(list("A"), list("Link"))) << "never over a link";
    EXPECT_EQ(Delete_Exclusion_List_Files({}, {"A"}, {"Link", "Dangling", "Fifo"}), Exclusion_Delete::Done);

    EXPECT_EQ(read(target), "999\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "its mode too";
    EXPECT_FALSE(QFileInfo::exists(tmp.root() + "/made-through-link.txt"));
    EXPECT_FALSE(QFileInfo::exists(list("Renamed")));
    ASSERT_EQ(::lstat(QFile::encodeName(list("Link")).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays as it was";
    ASSERT_EQ(::lstat(QFile::encodeName(list("Fifo")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(read(Exclusion_Index_Path), "A\n");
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

// A save, a rename and a delete killed at each of their steps: every name
// in the name files still names a number file holding that list, whole; the
// start-up sweep takes every copy the killed process left; and what a kill
// leaves can be carried on from.
TEST_F(ExclusionFiles, KilledAtEveryStepTheNameFilesNameWholeLists)
{
    QStringList big;
    for (int i = 0; i < 2000; ++i)
        big << QString::number(447900000000LL + i);
    const QStringList other{"999"};

    // Renaming the applied list "Big List".
    {
        const std::map<QString, QStringList> lists{{"Big List", big}, {"Big Renamed", big}, {"Other", other}};
        const auto setUp = [&] { layOut({"Big List", "Other"}, {"Big List"}, {{"Big List", big}, {"Other", other}}); };
        const auto rename = [&] {
            return Rename_Exclusion_List_Files(
                list("Big List"), list("Big Renamed"),
                {{Exclusion_Index_Path, {"Big List", "Other"}, {"Big Renamed", "Other"}},
                 {Applied_Exclusion_Path, {"Big List"}, {"Big Renamed"}}});
        };
        const int cut = killAtEachStep(setUp, rename, [&](int k, bool finished) {
            const std::string where = "rename, step " + std::to_string(k);
            expectNamedListsWhole(lists, where);
            const QStringList index = Read_Exclusion_Names(Exclusion_Index_Path);
            EXPECT_TRUE(index == QStringList({"Big List", "Other"}) || index == QStringList({"Big Renamed", "Other"}))
                << where;
            if (finished) {
                EXPECT_EQ(index, QStringList({"Big Renamed", "Other"}));
                EXPECT_EQ(Read_Exclusion_Names(Applied_Exclusion_Path), QStringList{"Big Renamed"});
                EXPECT_FALSE(QFileInfo::exists(list("Big List")));
            } else if (index.contains("Big List")) {
                // Renamed again after the restart, it ends as an undisturbed rename does.
                EXPECT_TRUE(rename()) << where;
                EXPECT_EQ(Read_Exclusion_Names(Exclusion_Index_Path), QStringList({"Big Renamed", "Other"})) << where;
                EXPECT_EQ(Read_Exclusion_Names(Applied_Exclusion_Path), QStringList{"Big Renamed"}) << where;
                EXPECT_FALSE(QFileInfo::exists(list("Big List"))) << where;
                expectNamedListsWhole(lists, where + ", renamed again");
            }
        });
        EXPECT_GE(cut, 10) << "the link, two name files of four steps each, the unlink";
    }

    // Deleting the applied list "B".
    {
        const std::map<QString, QStringList> lists{{"A", {"1"}}, {"B", {"2"}}, {"C", {"3"}}};
        const int cut = killAtEachStep(
            [&] { layOut({"A", "B", "C"}, {"B", "C"}, lists); },
            [&] { return Delete_Exclusion_List_Files({"C"}, {"A", "C"}, {"B"}) == Exclusion_Delete::Done; },
            [&](int k, bool finished) {
                const std::string where = "delete, step " + std::to_string(k);
                expectNamedListsWhole(lists, where);
                if (finished) {
                    EXPECT_EQ(Read_Exclusion_Names(Exclusion_Index_Path), QStringList({"A", "C"}));
                    EXPECT_EQ(Read_Exclusion_Names(Applied_Exclusion_Path), QStringList{"C"});
                    EXPECT_FALSE(QFileInfo::exists(list("B")));
                } else if (!Read_Exclusion_Names(Exclusion_Index_Path).contains("B")) {
                    // A number file left behind is named by nothing; a new
                    // list of its name replaces it whole.
                    ASSERT_TRUE(Save_New_Exclusion_List("B", *numberRows({"7", "8"}))) << where;
                    EXPECT_EQ(read(list("B")), "7\n8\n") << where;
                }
            });
        EXPECT_GE(cut, 8);
    }

    // Saving a new list, and saving an existing list's changed numbers.
    {
        const std::map<QString, QStringList> lists{{"A", {"1"}}, {"N", big}};
        const int cut = killAtEachStep(
            [&] { layOut({"A"}, {"A"}, {{"A", {"1"}}}); },
            [&] { return Save_New_Exclusion_List("N", *numberRows(big)); },
            [&](int k, bool finished) {
                expectNamedListsWhole(lists, "new list, step " + std::to_string(k));
                if (finished) {
                    EXPECT_EQ(Read_Exclusion_Names(Exclusion_Index_Path), QStringList({"A", "N"}));
                }
            });
        EXPECT_GE(cut, 4);
    }
    {
        QStringList changed = big;
        changed.removeFirst();
        changed << "123";
        const int cut = killAtEachStep(
            [&] { layOut({"A"}, {"A"}, {{"A", big}}); },
            [&] { return Write_Exclusion_Numbers(list("A"), *numberRows(changed)); },
            [&](int k, bool finished) {
                const QStringList now = numbers(list("A"));
                EXPECT_TRUE(now == big || now == changed) << "existing list, step " << k << ": never half written";
                if (finished) {
                    EXPECT_EQ(now, changed);
                }
            });
        EXPECT_GE(cut, 4);
    }
}
