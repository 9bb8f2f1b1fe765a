// Message boxes from any thread, and the shared file functions.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"

#include <sys/stat.h>

namespace {

// Runs the event loop on the calling thread until the condition holds. Workers that ask for a box
// need this thread to show it, so it must keep processing events while they wait.
void processUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Keeps the permission, set-id and sticky bits and drops the file type, so the result compares
// directly with a value such as 0700. A path that cannot be read gives -1, which matches no mode.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return st.st_mode & 07777;
}

} // namespace

TEST(MessageBoxes, TextsOnTheMainThread)
{
    testsupport::ScriptedUi ui;
    // One answer is queued for two questions: the first gets Yes, the second finds the queue empty
    // and gets No. yes_no_msg_val follows the latest answer.
    ui.queueAnswer(true);
    Show_MessageBox(QStringLiteral("Text copied successfully."));
    EXPECT_TRUE(Show_YES_NO_MessageBox(QStringLiteral("\nDo it?")));
    EXPECT_EQ(yes_no_msg_val.load(), 1);
    EXPECT_FALSE(Show_YES_NO_MessageBox(QStringLiteral("\nAgain?")));
    EXPECT_EQ(yes_no_msg_val.load(), 0);
    // The information text gains a leading line break on its way to the box, while the questions
    // are shown exactly as passed.
    EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\nText copied successfully.")});
    EXPECT_EQ(ui.questions(), (QStringList{QStringLiteral("\nDo it?"), QStringLiteral("\nAgain?")}));
}

TEST(MessageBoxes, TwoWorkersAskAtOnceOneBoxAtATimeEachItsOwnAnswer)
{
    testsupport::ScriptedUi ui;
    // Answers are tied to the text because the threads may arrive in any order; a queue could hand
    // the first worker the second one's answer.
    ui.answerWhen(QStringLiteral("first"), true);
    ui.answerWhen(QStringLiteral("second"), false);
    // While a box is up, its event loop runs: a second box must wait its turn.
    ui.setWhileShown([] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    });
    std::atomic<int> done{0};
    std::atomic<int> a1{-1}, a2{-1};
    std::thread t1([&] {
        a1 = Show_YES_NO_MessageBox(QStringLiteral("first")) ? 1 : 0;
        ++done;
    });
    std::thread t2([&] {
        a2 = Show_YES_NO_MessageBox(QStringLiteral("second")) ? 1 : 0;
        ++done;
    });
    std::thread t3([&] {
        Show_MessageBox(QStringLiteral("third"));
        ++done;
    });
    // This has to come before the joins. The workers wait for boxes that this thread shows, so
    // joining first would leave both sides waiting for each other.
    processUntil([&] { return done.load() == 3; });
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(a1.load(), 1);
    EXPECT_EQ(a2.load(), 0);
    EXPECT_EQ(ui.events().size(), 3);
    EXPECT_EQ(ui.maxBoxDepth(), 1);
}

TEST(MessageBoxes, PendingBoxesAreAnsweredNoOnTheWayOut)
{
    testsupport::ScriptedUi ui;
    // The default is Yes, so the No seen below can come from the cancel alone and not from a box
    // that was shown after all.
    ui.setDefaultAnswer(true);
    std::atomic<int> answer{-1};
    std::thread t([&] { answer = Show_YES_NO_MessageBox(QStringLiteral("late")) ? 1 : 0; });
    // Without processing events the request waits; the way out answers it.
    while (answer.load() == -1) {
        // Repeated because a cancel may run before the worker has placed its request, and then it
        // has nothing to answer.
        Cancel_Pending_Message_Boxes();
        std::this_thread::yield();
    }
    t.join();
    EXPECT_EQ(answer.load(), 0);
    QCoreApplication::processEvents(); // the queued pump finds nothing
    EXPECT_TRUE(ui.questions().isEmpty());
}

TEST(FileFunctions, CreateFolder)
{
    testsupport::TempDataFolder tmp;
    const QString deep = tmp.root() + QStringLiteral("/a/b/c");
    EXPECT_TRUE(Create_Folder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(modeOf(deep), 0700);
    // The parent folders made along the way must be private too, not just the last one.
    EXPECT_EQ(modeOf(tmp.root() + QStringLiteral("/a")), 0700);
    EXPECT_TRUE(Create_Folder(deep)); // exists already

    const QString file = tmp.writeFile(QStringLiteral("plain"), "data");
    EXPECT_TRUE(Create_Folder(file)); // anything existing passes, nothing made
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(testsupport::TempDataFolder::readFile(file), QByteArray("data"));

    // A plain file cannot be a parent folder, so creation fails here although the file itself
    // passed above.
    EXPECT_FALSE(Create_Folder(file + QStringLiteral("/under")));
    EXPECT_FALSE(Create_Folder(QString()));
}

TEST(FileFunctions, DeleteFile)
{
    testsupport::TempDataFolder tmp;
    const QString file = tmp.writeFile(QStringLiteral("x/f.txt"), "1");
    tmp.writeFile(QStringLiteral("x/sub/g.txt"), "2");
    const QString keep = tmp.writeFile(QStringLiteral("keep/k.txt"), "3");
    Delete_File(file);
    EXPECT_FALSE(QFileInfo::exists(file));

    // A link to a folder goes, the folder it points to stays.
    const QString link = tmp.root() + QStringLiteral("/x/link");
    ASSERT_TRUE(QFile::link(tmp.root() + QStringLiteral("/keep"), link));
    Delete_File(link);
    // isSymLink looks at the link itself, whereas exists() would follow it to the folder behind
    // it.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(keep));

    // The folder still holds sub/g.txt, so this covers removing a folder with contents and not
    // just an empty one.
    Delete_File(tmp.root() + QStringLiteral("/x"));
    EXPECT_FALSE(QFileInfo::exists(tmp.root() + QStringLiteral("/x")));
    Delete_File(tmp.root() + QStringLiteral("/missing")); // nothing to do
    Delete_File(QString());
}
