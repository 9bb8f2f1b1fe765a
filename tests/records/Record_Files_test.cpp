/*
 * Checks the reading, appending and rewriting of two line-based record files, sent items and
 * templates, against real files in a temporary folder. A record is made or parsed in memory first,
 * then appended or rewritten on disk and read back, so the maker, the parser and the file
 * functions have to agree on separators and on the line-break token. File modes, inode numbers and
 * folder listings show how a file was written as well as what it holds. The last tests call the
 * batch readers directly, where a callback takes rows and decides whether reading goes on.
 */
#include "records/Record_Files.h"
#include "support/TempDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/EventWait.h"
#include "support/Process_Alive.h"
#include "support/Run_Process.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

using testsupport::TempDataFolder;

namespace {
// The separators are joined on as one-byte arrays because a hex escape in a literal takes in the
// hex digits after it: "\x0712" would not be BEL followed by "12".
QByteArray bel() { return QByteArray(1, '\x07'); }
QByteArray vt() { return QByteArray(1, '\x0B'); }
} // namespace

TEST(SentItemRecord, TwoLineMessageIsOneLineWithToken)
{
    // A record is BEL, number, VT, message, BEL, date, VT, status and a line feed. The line feed
    // ends the record, so a line break inside the message has to be stored as the token |AP*|DX/
    // instead.
    const QString rec = Make_Sent_Item_Record("+4912", "Hi\nthere", "01/02/2026", "Message sent successfully.");
    EXPECT_EQ(rec.toUtf8(), bel() + "+4912" + vt() + "Hi|AP*|DX/there" + bel() + "01/02/2026" + vt() +
                                "Message sent successfully.\n");
}

TEST(SentItemRecord, SeparatorsInsideFieldsBecomeBlanks)
{
    // The literal is cut into pieces because b and c are hex digits and would otherwise become
    // part of the escapes before them.
    const QString rec = Make_Sent_Item_Record("1", QString("a\x07" "b\x0B" "c"), "d", "");
    // Without the blanks, the BEL and VT inside the message would split it into further fields on
    // reading. An empty status still gets its VT, so the record ends in VT and line feed.
    EXPECT_EQ(rec.toUtf8(), bel() + "1" + vt() + "a b c" + bel() + "d" + vt() + "\n");
    const auto rows = Parse_Sent_Items(rec);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Message, "a b c");
}

TEST(SentItemAppend, AddsMissingFinalLineFeedAndCreates0600)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/SentItem.QOVA";
    // The file does not exist yet, so this append also creates it, and the mode read below is the
    // one given at creation.
    ASSERT_TRUE(Append_Record_Line(path, Make_Sent_Item_Record("1", "a", "d", "s")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // This old file stops right after its status "s", with no line feed. The appended record must
    // still come back as a second row and not as a longer status of the first.
    const QString old = tmp.writeFile("Old.QOVA", bel() + "9" + vt() + "x" + bel() + "d" + vt() + "s");
    ASSERT_TRUE(Append_Record_Line(old, Make_Sent_Item_Record("2", "b", "d", "s")));
    const auto rows = Read_Sent_Items_File(old);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Number, "9");
    EXPECT_EQ(rows[1].Number, "2");
    // Append creates a missing file but not missing folders. It reports that by its result.
    EXPECT_FALSE(Append_Record_Line(tmp.root() + "/missing/dir/file", "x\n"));
}

TEST(SentItemAppend, ConcurrentAppendsNeverInterleave)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/SentItem.QOVA";
    std::vector<std::thread> threads;
    // Records of more than 3000 bytes give a write made in several parts plenty of room to be cut
    // into by another thread.
    const QString longMessage(3000, QLatin1Char('m'));
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Thread t writes the numbers t * 1000 to t * 1000 + 49, so no two records of the test
            // share a number.
            for (int i = 0; i < 50; ++i)
                Append_Record_Line(path, Make_Sent_Item_Record(QString::number(t * 1000 + i), longMessage, "d", "s"));
        });
    for (auto &th : threads)
        th.join();
    // 8 threads with 50 appends each must give 400 rows. A lost record changes the count, and a
    // torn one changes the count or a message.
    const auto rows = Read_Sent_Items_File(path);
    ASSERT_EQ(rows.size(), 400);
    for (const auto &r : rows)
        EXPECT_EQ(r.Message, longMessage);
}

TEST(SentItemReader, TableOfLines)
{
    // Each case pairs the raw bytes of a file with the rows they must give, in the order number,
    // message, date, status. The name is printed when a case fails.
    struct Case {
        const char *name;
        QByteArray bytes;
        QList<SentItemRow> rows;
    } cases[] = {
        {"modem record", bel() + "12" + vt() + "Hi|AP*|DX/there" + bel() + "01/01/2026" + vt() + "OK\n",
         {{"12", "Hi\nthere", "01/01/2026", "OK"}}},
        {"android record, empty status", bel() + "12" + vt() + "m" + bel() + "d" + vt() + "\n", {{"12", "m", "d", ""}}},
        {"CR LF line ends", bel() + "1" + vt() + "a" + bel() + "d" + vt() + "s\r\n" + bel() + "2" + vt() + "b" + bel() +
                                "d" + vt() + "t\r\n",
         {{"1", "a", "d", "s"}, {"2", "b", "d", "t"}}},
        {"two records without a line feed", bel() + "1" + vt() + "a" + bel() + "d" + vt() + "s" + bel() + "2" + vt() +
                                                 "b" + bel() + "d" + vt() + "t\n",
         {{"1", "a", "d", "s"}, {"2", "b", "d", "t"}}},
        {"no VT gives nothing", "just some text\n", {}},
        {"blank number, then a record", bel() + "  " + vt() + "a" + bel() + "d" + vt() + "s" + bel() + "3" + vt() +
                                             "c" + bel() + "e" + vt() + "u\n",
         {{"3", "c", "e", "u"}}},
        {"invalid UTF-8 keeps the record", bel() + "5" + vt() + "x\xff" + bel() + "d" + vt() + "s\n",
         {{"5", QString("x") + QChar(0xFFFD), "d", "s"}}},
    };
    TempDataFolder tmp;
    for (const Case &c : cases) {
        const QString path = tmp.writeFile("f.QOVA", c.bytes);
        EXPECT_EQ(Read_Sent_Items_File(path), c.rows) << c.name;
    }
    // A file that is not there reads as an empty list, the same result as a file without records.
    EXPECT_TRUE(Read_Sent_Items_File(tmp.root() + "/none").isEmpty());
}

TEST(SentItemRewrite, ReplacesByRenameOnlyWhenChanged)
{
    TempDataFolder tmp;
    const QList<SentItemRow> rows{{"1", "a\nb", "d", "s"}, {"2", "c", "e", "t"}};
    const QString path = tmp.root() + "/SentItem.QOVA";
    // The last argument selects the Android form when true. False keeps the status of each row.
    ASSERT_TRUE(Rewrite_Sent_Items_File(path, rows, false));
    EXPECT_EQ(Read_Sent_Items_File(path), rows);
    struct stat before {}, after {};
    ::stat(QFile::encodeName(path).constData(), &before);
    ASSERT_TRUE(Rewrite_Sent_Items_File(path, rows, false));
    ::stat(QFile::encodeName(path).constData(), &after);
    // A rename puts another inode under the path, so an equal number shows that the second call
    // left the file in place. Comparing the bytes alone could not tell the two apart.
    EXPECT_EQ(before.st_ino, after.st_ino) << "unchanged content is not rewritten";
    // The rows are the same but the Android form leaves out the status, so the bytes differ and
    // the file is replaced. "s" and "t" come back as empty texts.
    ASSERT_TRUE(Rewrite_Sent_Items_File(path, rows, true));
    const auto android = Read_Sent_Items_File(path);
    ASSERT_EQ(android.size(), 2);
    EXPECT_EQ(android[0].Status, "");
    EXPECT_FALSE(Rewrite_Sent_Items_File(tmp.root() + "/no/such/dir/f", rows, false));
}

// A rewrite leaves the file private (0600) whatever its mode was, and
// nothing of its temporary copy.
TEST(SentItemRewrite, ReplacedFileIsPrivateAndNoCopyStays)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/SentItem.QOVA";
    {
        // The inner block closes the file at its end, which gets the buffered bytes to disk before
        // the mode is changed and the rewrite compares contents.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_TRUE(Rewrite_Sent_Items_File(path, {{"1", "a", "d", "s"}}, false));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask 07777 takes in the set-user, set-group and sticky bits too, so none of them may be
    // set either.
    EXPECT_EQ(st.st_mode & 07777, 0600);
    const QString templates = tmp.root() + "/Templates.QOVA";
    ASSERT_TRUE(Rewrite_Templates_File(templates, {"one"}));
    ASSERT_EQ(::stat(QFile::encodeName(templates).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600) << "a new file too";
    // The name of a temporary copy begins with a dot, so the listing needs QDir::Hidden to show
    // one that was left behind.
    EXPECT_EQ(QDir(tmp.root()).entryList(QDir::Files | QDir::Hidden), (QStringList{"SentItem.QOVA", "Templates.QOVA"}));

    EXPECT_EQ(TempDataFolder::readFile(path), Sent_Items_File_Bytes({{"1", "a", "d", "s"}}, false));
}

// The start-up sweep removes a rewrite's copy only by a name no list or data
// file can have, and only when its writer has ended, a zombie included.
TEST(SentItemRewrite, StartUpSweepTakesOnlyCopiesOfEndedWriters)
{
    TempDataFolder tmp;
    // A short program is run to its end to get a process number whose owner is gone. That number
    // then goes into the names of the copies below.
    const testsupport::Process_Result gone = testsupport::runProcess("/bin/true", {});
    ASSERT_TRUE(gone.started);
    const QString dead = QString::number(gone.pid);
    ASSERT_TRUE(gone.finished);
    // A child that has ended but is not reaped yet.
    const pid_t zombie = ::fork();
    ASSERT_GE(zombie, 0);
    // _exit ends the child at once, without the exit handlers and buffered output it took over
    // from the test process.
    if (zombie == 0)
        ::_exit(0);
    // This waits for the child to end but does not reap it. Its number stays in the process table,
    // so a plain test for the number's existence would still find it.
    ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !testsupport::processAlive(zombie); }));
    const QString own = QString::number(QCoreApplication::applicationPid());

    // A copy is named with a dot, the file's name, %ombrix-rewrite%, the writer's process number,
    // % and six characters. The refused names break one part of this: no leading dot, five
    // characters, a further part at the end, or a process number with a letter in it.
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {".SentItem.QOVA%ombrix-rewrite%" + dead + "%Ab12Cd", true},
        {".Big List.QOVA%ombrix-rewrite%" + QString::number(zombie) + "%x9Y8z7", true},
        {".Templates.QOVA%ombrix-rewrite%" + own + "%zzzzzz", false}, // this process writes it
        {".SentItem.QOVA%ombrix-rewrite%1%yyyyyy", false},            // a process that runs
        // Names a list can have, the old mark of copies among them.
        {".a.ombrix-rewrite-4000000-b.QOVA", false},
        {".SentItem.QOVA.ombrix-rewrite-" + dead + "-Ab12Cd", false},
        {"notes%ombrix-rewrite%" + dead + "%aaaaaa", false},
        {".x%ombrix-rewrite%" + dead + "%aaaaa", false},
        {".x%ombrix-rewrite%" + dead + "%aaaaaa%1", false},
        {".x%ombrix-rewrite%1" + dead + "x%aaaaaa", false},
    };
    for (const auto &c : cases)
        tmp.writeFile(c.name, "x");
    // The return value counts the files removed: the copy of the finished program and the copy of
    // the zombie.
    EXPECT_EQ(Remove_Stale_Rewrite_Copies(tmp.root()), 2);
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(tmp.root() + "/" + c.name), !c.removed) << c.name.toStdString();
    int status = 0;
    // The child is reaped here, after the sweep, because it had to be a zombie during it. Getting
    // its number back also shows that nothing else had reaped it before.
    EXPECT_EQ(::waitpid(zombie, &status, 0), zombie);
}

// A rewrite goes out piece by piece while the rows are still being turned
// into bytes, so the whole file never sits in memory; the result is the
// same bytes, and unchanged bytes leave the file alone, whatever piece the
// first difference falls in.
TEST(SentItemRewrite, WritesPieceByPieceAndComparesEveryPiece)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/SentItem.QOVA";
    // Each record takes 103 bytes: 6 for the number, 80 for the message, 10 for the date, 2 for
    // the status, 4 separators and a line feed. 40000 of them make 4,120,000 bytes.
    const int rows = 40000; // about 4 pieces
    const QString message(80, QLatin1Char('m'));
    std::vector<Sent_Item_Entry> entries;
    for (int i = 0; i < rows; ++i)
        entries.push_back(Sent_Item_Entry::Make(QString::number(100000 + i), message, "01/02/2026", "OK"));
    // Gives out references into the vector, so the vector must not grow or go away while a rewrite
    // is running.
    const auto entryAt = [&](qsizetype i) -> const Sent_Item_Entry & { return entries[size_t(i)]; };
    const QByteArray expected = Sent_Items_File_Bytes(rows, entryAt, false);
    // Guards the table further down, which changes a byte just before the end of the third piece
    // and needs the file to reach that far.
    ASSERT_GT(expected.size(), 3 * File_Rewrite::Piece_Size);

    // The copy already holds bytes when the last row is asked for.
    qint64 copyBytesAtLastRow = -1;
    ASSERT_TRUE(Rewrite_Sent_Items_File(
        path, rows,
        [&](qsizetype i) -> const Sent_Item_Entry & {
            if (i == rows - 1)
                for (const QFileInfo &f : QDir(tmp.root()).entryInfoList(QDir::Files | QDir::Hidden))
                    if (f.fileName().contains("%ombrix-rewrite%"))
                        copyBytesAtLastRow = f.size();
            // The row itself is the ordinary one. The callback only looks into the folder on the
            // way, at the moment the last row is requested.
            return entryAt(i);
        },
        false));
    // The start value of -1 would remain if no copy were found, so this check fails both for a
    // missing copy and for one that is still smaller than a piece.
    EXPECT_GE(copyBytesAtLastRow, File_Rewrite::Piece_Size);
    EXPECT_EQ(TempDataFolder::readFile(path), expected);

    // The copy exists beside the old file until it is renamed over it, so the two cannot share an
    // inode and a replaced file shows a different number.
    const auto inode = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    };
    // The differences lie in the first, a middle and the last piece, and in the length. The
    // third-piece case changes byte 3 * Piece_Size - 7, which is 7 bytes before that piece ends.
    const struct {
        const char *name;
        QByteArray old;
        bool rewritten;
    } cases[] = {
        {"the same bytes", expected, false},
        {"last byte differs", expected.first(expected.size() - 1) + "x", true},
        {"differs in the third piece", QByteArray(expected).replace(3 * File_Rewrite::Piece_Size - 7, 1, "#"), true},
        {"old file longer", expected + "more\n", true},
        {"old file shorter", expected.first(expected.size() - 10), true},
        {"old file empty", QByteArray(), true},
    };
    for (const auto &c : cases) {
        tmp.writeFile("SentItem.QOVA", c.old);
        // Taken after the old contents are in place, so that a change of inode can come only from
        // the rewrite and not from preparing the case.
        const auto before = inode();
        ASSERT_TRUE(Rewrite_Sent_Items_File(path, rows, entryAt, false)) << c.name;
        EXPECT_EQ(inode() != before, c.rewritten) << c.name;
        EXPECT_EQ(TempDataFolder::readFile(path), expected) << c.name;
    }
    EXPECT_EQ(QDir(tmp.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"SentItem.QOVA"})
        << "no copy is left";

    // The templates file the same way.
    const QString templates = tmp.root() + "/Templates.QOVA";
    // Each template has a line break, so the bytes on disk hold tokens and the last check has to
    // turn 30000 of them back.
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines << QStringLiteral("Template %1 with\na second line").arg(i);
    ASSERT_TRUE(Rewrite_Templates_File(templates, lines));
    EXPECT_EQ(TempDataFolder::readFile(templates), Templates_File_Bytes(lines.size(), [&](qsizetype i) { return lines[i]; }));
    EXPECT_EQ(Parse_Templates(Read_Record_File_Text(templates)), lines);
}

// With nothing to change, a copy that cannot be made is no failure; with a
// change it is one, and the old file stays. (The copy's name is too long for
// the file system here, which stops root as well as anyone.)
TEST(SentItemRewrite, ACopyThatCannotBeMadeFailsOnlyAChange)
{
    TempDataFolder tmp;
    // A file name may have 255 bytes on the usual Linux file systems. 240 fit, but the dot and the
    // mark %ombrix-rewrite% already bring the copy's name to 257.
    const QString path = tmp.root() + "/" + QString(240, 'f');
    const QList<SentItemRow> rows{{"1", "a", "d", "s"}};
    tmp.writeFile(QString(240, 'f'), Sent_Items_File_Bytes(rows, false));
    // The bytes already match, so there is nothing to put in place and the missing copy does not
    // count.
    EXPECT_TRUE(Rewrite_Sent_Items_File(path, rows, false));
    EXPECT_FALSE(Rewrite_Sent_Items_File(path, {{"2", "b", "d", "s"}}, false));
    EXPECT_EQ(Read_Sent_Items_File(path), rows);
}

TEST(Templates, LoaderRules)
{
    // The loader trims lines, drops repeats, and skips the ruler of 76 equals signs, the title and
    // the blank line. "  Hello  " trims to the first entry and goes, so eight lines leave three
    // templates.
    const QByteArray text = "Hello\n  Hello  \n" + QByteArray(76, '=') + "\n[ Ombrix - Templates]\n\nTwo|AP*|DX/lines\n" +
                            QByteArray(2000, 'x') + "\n";
    const QStringList t = Parse_Templates(QString::fromUtf8(text));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], "Hello");
    EXPECT_EQ(t[1], "Two\nlines");
    EXPECT_EQ(t[2], QString(1600, 'x'));
    // The emoji takes two UTF-16 units, numbers 1600 and 1601. A cut at 1600 would keep half of
    // it, so the text ends at 1599.
    EXPECT_EQ(Make_Template_Text(QString(1599, 'a') + QString::fromUtf8("\U0001F600")), QString(1599, 'a'));
}

TEST(Templates, SetAppendsEachTextOnceAndMatchesTheFile)
{
    TempDataFolder tmp;
    const QString path = tmp.writeFile("Templates.QOVA", "Known|AP*|DX/one\n  padded  \n");
    Template_Set set(path);
    EXPECT_TRUE(set.Contains("Known\none"));
    // The text asked about is trimmed before the look-up, while lines of the file are taken as
    // they stand. This is why "padded" is not found below.
    EXPECT_TRUE(set.Contains("  Known\none\n"));
    EXPECT_FALSE(set.Contains("padded")) << "file lines are not trimmed";
    EXPECT_FALSE(set.Append("Known\none"));
    // A text of blanks and line breaks is empty after trimming and is not stored.
    EXPECT_FALSE(set.Append(" \n "));

    // 4000 appends of one text from 8 threads may add a single line. The look-up and the write
    // therefore have to act as one step.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                set.Append("Line one\nline two\n");
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(TempDataFolder::readFile(path), "Known|AP*|DX/one\n  padded  \nLine one|AP*|DX/line two\n");
    // A second set starts from the file alone, so the text must have reached the disk in a form
    // that the look-up recognises.
    Template_Set reread(path);
    EXPECT_TRUE(reread.Contains("Line one\nline two"));
}

TEST(Templates, RewriteWritesTokensAndReadsBack)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/Templates.QOVA";
    ASSERT_TRUE(Rewrite_Templates_File(path, {"a\nb", "c"}));
    EXPECT_EQ(TempDataFolder::readFile(path), "a|AP*|DX/b\nc\n");
    EXPECT_EQ(Parse_Templates(Read_Record_File_Text(path)), QStringList({"a\nb", "c"}));
}

TEST(SentItemEntries, TheEntryWriterWritesWhatTheRecordMakerWrites)
{
    const QString emoji = QString::fromUtf8("\U0001F600 caf\u00e9");
    struct Case {
        QString number, message, date, status;
    } cases[] = {
        {"+4912", "Hi\nthere", "01/02/2026", "Message sent successfully."},
        {"1", QString("a\x07" "b\x0B" "c\r\n"), "d\x07", "s\x0B"},
        {"22", emoji, emoji, emoji},
        {"3", "", "", ""},
    };
    for (const Case &c : cases) {
        const Sent_Item_Entry e = Sent_Item_Entry::Make(c.number, c.message, c.date, c.status);
        // The entry keeps the text as given, separators included. They become blanks only when a
        // record is written, as the comparison with the record maker shows.
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Message(), c.message);
        for (const bool android : {false, true}) {
            QByteArray written;
            // The record is added to a byte buffer directly, and Make_Sent_Item_Record serves as
            // the reference. The Android form has to equal a record made with an empty status.
            Append_Sent_Item_Record(written, e, android);
            EXPECT_EQ(written, Make_Sent_Item_Record(c.number, c.message, c.date, android ? "" : c.status).toUtf8())
                << c.number.toStdString() << (android ? " android" : " modem");
        }
    }
}

TEST(SentItemReader, PiecesOfTheFileJoinWithoutLosingACharacter)
{
    // Records around the reader's 4 MiB pieces, one of them with a character
    // of three bytes and an emoji split by a piece boundary; a byte-order mark
    // at the start is skipped.
    TempDataFolder tmp;
    const QByteArray head = "\xEF\xBB\xBF";
    // The message takes 17 bytes: 3, 4, 3, 4 and 3. Its characters have different lengths, so
    // moving it byte by byte cuts them at different places.
    const QString special = QString::fromUtf8("\u20ac\U0001F600\u20ac\U0001F600\u20ac");
    const qsizetype piece = qsizetype(4) << 20;
    // One record whose message fills most of the first piece.
    const QByteArray lines = head + bel() + "123" + vt() + QByteArray(piece - 60, 'm') + bel() + "d" + vt() + "s\n";
    const qsizetype ordinary = 1;
    // The message starts at byte piece - 20 + shift. With shift 8, 12 of its bytes come before the
    // boundary, which falls after two bytes of the second emoji. At shift 3 it ends exactly on the
    // boundary and at 20 it starts there.
    for (int shift = 0; shift < 24; ++shift) {
        // Blanks before the special record's number (trimmed away) put its
        // message `shift` bytes past 20 bytes before the piece boundary.
        const qsizetype pad = piece - 20 + shift - lines.size() - 5;
        // The 5 taken off in the padding stands for BEL, "999" and VT, which also come before the
        // message. The first record has piece - 47 bytes, so the padding is 22 + shift blanks.
        const QByteArray bytes = lines + bel() + QByteArray(pad, ' ') + "999" + vt() + special.toUtf8() + bel() + "d" +
                                 vt() + "s\n";
        const QString path = tmp.writeFile("big.QOVA", bytes);
        qsizetype rows = 0;
        QString found;
        ASSERT_EQ(Read_Sent_Items_Batches(path, nullptr,
                                          [&](std::vector<Sent_Item_Entry> &&b) {
                                              rows += qsizetype(b.size());
                                              // back() needs a batch with at least one entry. The
                                              // record sought is the last in the file, so it is
                                              // also the last of its batch.
                                              if (b.back().Number() == "999")
                                                  found = b.back().Message();
                                              return true;
                                          }),
                  Record_Read::Ok);
        EXPECT_EQ(rows, ordinary + 1) << shift;
        EXPECT_EQ(found, special) << shift;
    }
}

TEST(SentItemReader, StopsAndRefusesWhatIsNoFile)
{
    TempDataFolder tmp;
    const QString path = tmp.writeFile("f.QOVA", (bel() + "1" + vt() + "m" + bel() + "d" + vt() + "s\n").repeated(5000));
    int batches = 0;
    EXPECT_EQ(Read_Sent_Items_Batches(path, nullptr,
                                      [&](std::vector<Sent_Item_Entry> &&b) {
                                          // 5000 records are more than the first batch takes, so
                                          // it arrives full. The false returned below ends the
                                          // reading before a second batch.
                                          EXPECT_EQ(b.size(), size_t(Record_First_Batch));
                                          ++batches;
                                          return false;
                                      }),
              Record_Read::Stopped);
    EXPECT_EQ(batches, 1);
    std::atomic<int> stop{1};
    // The stop flag is set before the call, so the reader has to look at it itself. The callback
    // here would let it go on.
    EXPECT_EQ(Read_Template_Batches(path, &stop, [](std::vector<QString> &&) { return true; }), Record_Read::Stopped);
    // A folder gives Unreadable, but a missing file gives Ok: a caller sees it as a list with
    // nothing in it and not as an error.
    EXPECT_EQ(Read_Sent_Items_Batches(tmp.root(), nullptr, [](auto &&) { return true; }), Record_Read::Unreadable);
    EXPECT_EQ(Read_Template_Batches(tmp.root() + "/missing", nullptr, [](auto &&) { return true; }), Record_Read::Ok);
}
