// Start-up, the data folder and the exit question.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "Main_Windows_Fixture.h"
#include "core/Exit_Work.h"
#include "core/Shared_Functions.h"
#include "modem_engine/MFCSMS.h"
#include "modem_sending/Engine_Table.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Paths.h"
#include "support/LogCapture.h"
#include "support/Run_Process.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the permission bits of a path, or -1 when stat fails. No real mode is negative, so an
// absent file fails a comparison with 0600 and shows -1 in the message. stat follows links, so a
// link yields its target's mode.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps twelve bits: a regular file's 0100600 becomes 0600,
    // while a folder with the sticky bit gives 01700 and does not pass as 0700.
    return st.st_mode & 07777;
}

// Paths relative to the data folder, as data() takes them. The last one lies in a subfolder, so it
// can exist only once that folder has been made.
const char *kDataFiles[] = {"SentItem.QOVA", "SentItemAnd.QOVA", "Templates.QOVA", "AppExclusion.QOVA",
                            "Exclusion/ExListIndex.QOVA"};

} // namespace

TEST_F(MainWindowsTest, FirstStartMakesThePrivateDataFolderAndLaunchesModemMode)
{
    EXPECT_EQ(modeOf(tmp.appSupport() + QStringLiteral("/OMBRIX_DATA")), 0700);
    EXPECT_EQ(modeOf(data("Exclusion")), 0700);
    for (const char *f : kDataFiles) {
        EXPECT_TRUE(QFileInfo(data(f)).isFile()) << f;
        EXPECT_EQ(QFileInfo(data(f)).size(), 0) << f;
        EXPECT_EQ(modeOf(data(f)), 0600) << f;
    }
    EXPECT_EQ(TRBLSHOOT_FILE_PATH, tmp.appSupport() + QStringLiteral("/Troubleshooting_Log.txt"));
    EXPECT_TRUE(QFileInfo(TRBLSHOOT_FILE_PATH).isFile());
    EXPECT_EQ(Resource_Path, tmp.resources());
    EXPECT_EQ(Created_Resource_Path, tmp.appSupport());

    // Throughout these tests 1 goes with the modem window. Both windows already exist at this
    // point, and only the modem one is on screen.
    EXPECT_EQ(gsm_and_none.load(), 1);
    EXPECT_TRUE(gsm().isVisible());
    EXPECT_FALSE(android().isVisible());
    EXPECT_EQ(Main_App_wnd, &android());
    EXPECT_EQ(GSM_App_wnd, &gsm());
    EXPECT_EQ(OmbrixAppDelegate::defaultInstance(), &android());
    EXPECT_EQ(Gsm_Ombrix_Wnd::defaultInstance(), &gsm());
    EXPECT_EQ(android().send_modls_wnd, Send_Modeless::defaultInstance());
    EXPECT_EQ(gsm().send_modls_wnd, Send_Modeless::defaultInstance());
    EXPECT_NE(android().single_shot_send_modls_wnd, nullptr);
    ASSERT_NE(gsm().mfc_sms_obj, nullptr);
    for (const auto &engine : mfc_sms_obj_arr) {
        // An assertion, because the next line dereferences the entry: a null engine ends the test
        // here instead of crashing the whole run.
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->port, nullptr); // no port is opened at start-up
    }
    EXPECT_TRUE(ui.events().isEmpty());
}

TEST_F(MainWindowsTest, LaterStartsLeaveDataAloneAndOnlyStartUpEmptiesTheLog)
{
    const QString sent = data("SentItem.QOVA");
    {
        // The inner scope closes the file, which flushes the buffered bytes before anything reads
        // it back.
        QFile f(sent);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\a123\vHi\a18/12/2026\vMessage sent successfully.\n");
    }
    ::chmod(QFile::encodeName(sent).constData(), 0640);
    // The file above now has 0640, unlike the 0600 of a newly made one, so a start that reset
    // modes would show. Removing this one proves that the same check still makes what is absent.
    ASSERT_TRUE(QFile::remove(data("Templates.QOVA")));

    // The log keeps what was appended while the application runs.
    android().Write_In_Troubleshoot_File(QStringLiteral("step 1\n"));
    Check_Path_And_Create_Files();
    EXPECT_EQ(testsupport::TempDataFolder::readFile(TRBLSHOOT_FILE_PATH), QByteArray("step 1\n"));
    EXPECT_TRUE(QFileInfo(data("Templates.QOVA")).isFile());

    // A second start.
    app.reset();
    // The reset before this line matters: make_unique runs before the assignment releases the old
    // object, so without it two applications would exist at once.
    app = std::make_unique<Ombrix_Application>();
    ASSERT_TRUE(app->start());
    EXPECT_EQ(testsupport::TempDataFolder::readFile(sent), QByteArray("\a123\vHi\a18/12/2026\vMessage sent successfully.\n"));
    EXPECT_EQ(modeOf(sent), 0640);
    // Of the files written here only the log is emptied: "step 1" is gone, while the sent items
    // kept their bytes and their mode.
    EXPECT_EQ(testsupport::TempDataFolder::readFile(TRBLSHOOT_FILE_PATH), QByteArray());
}

// A plain TEST, because the fixture's application has already started when a test body begins, and
// here the blocking file must be in place first.
TEST(StartUp, AFileNamedLikeTheDataFolderIsLeftAlone)
{
    testsupport::TempDataFolder tmp;
    testsupport::ScriptedUi ui;
    const QString blocker = tmp.writeFile(QStringLiteral("support/OMBRIX_DATA"), "not a folder");
    {
        Ombrix_Application app;
        ASSERT_TRUE(app.start());
        EXPECT_EQ(testsupport::TempDataFolder::readFile(blocker), QByteArray("not a folder"));
        EXPECT_FALSE(QFileInfo::exists(blocker + QStringLiteral("/SentItem.QOVA")));
    }
    // The global outlives the application object. A later test expects 0 after a failed start, so
    // a 1 left behind here would break it when both run in one process.
    gsm_and_none = 0;
}

// A data folder that cannot take the records is named at start-up, with
// what is wrong, and logged; the application runs on.
TEST(StartUp, AnUnusableDataFolderIsToldWithItsPathAndReason)
{
    // Each case puts one obstacle in place and names the path and the reason the user must then
    // read. The path comes from `make`, since the temporary folder differs from case to case.
    struct Case {
        const char *name;
        std::function<QString(const testsupport::TempDataFolder &)> make; // returns the path in the way
        const char *reason;
    } cases[] = {
        {"support folder a dangling link",
         [](const testsupport::TempDataFolder &t) {
             // The target is not created, so the link itself exists while anything that follows it
             // fails.
             QFile::link(t.root() + QStringLiteral("/gone"), t.appSupport());
             return t.appSupport();
         },
         "It is a link to a place that does not exist."},
        {"support folder a file",
         [](const testsupport::TempDataFolder &t) { return t.writeFile(QStringLiteral("support"), "x"); },
         "It is a file, not a folder."},
        {"data folder a file",
         [](const testsupport::TempDataFolder &t) { return t.writeFile(QStringLiteral("support/OMBRIX_DATA"), "x"); },
         "It is a file, not a folder."},
        {"support folder not writable",
         [](const testsupport::TempDataFolder &t) {
             // The folder is made first and then loses its write bit: 0500 still lets the owner
             // list and enter it, but not create the data folder inside.
             QDir().mkpath(t.appSupport());
             ::chmod(QFile::encodeName(t.appSupport()).constData(), 0500);
             return t.appSupport();
         },
         "You may not write in it."},
    };
    for (const Case &c : cases) {
        if (std::string(c.name) == "support folder not writable" && ::geteuid() == 0)
            continue; // root writes anyway: nothing to tell
        // Fresh objects for each case, so that the single message counted below belongs to this
        // case alone.
        testsupport::TempDataFolder tmp;
        testsupport::ScriptedUi ui;
        testsupport::LogCapture log;
        // The obstacle must be there before the application is constructed, and the log capture
        // already runs, so lines written during start-up are caught.
        const QString inTheWay = c.make(tmp);
        {
            Ombrix_Application app;
            ASSERT_TRUE(app.start()) << c.name;
            ASSERT_EQ(ui.informations().size(), 1) << c.name;
            const QString box = ui.informations().first();
            EXPECT_TRUE(box.contains(QStringLiteral("The data folder cannot be used:\n") + inTheWay + "\n" + c.reason))
                << c.name << ": " << box.toStdString();
            EXPECT_TRUE(log.contains(inTheWay)) << c.name;
        }
        ::chmod(QFile::encodeName(tmp.appSupport()).constData(), 0700);
        gsm_and_none = 0;
    }
}

TEST(StartUp, WithoutADisplayTheApplicationEndsWithOneLine)
{
    testsupport::TempDataFolder tmp;
    struct Case {
        const char *display;
        const char *line;
    } cases[] = {
        {nullptr, "QOVA Ombrix needs a desktop session: no display is set (neither DISPLAY nor WAYLAND_DISPLAY).\n"},
        {":987", "QOVA Ombrix needs a desktop session: the display \":987\" cannot be reached.\n"},
    };
    for (const Case &c : cases) {
        // The child gets a copy of this environment without the display settings. QT_QPA_PLATFORM
        // goes too, because a value such as "offscreen" would let Qt start with no display at all.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.appSupport());
        const QStringList environment = env.toStringList();
        const testsupport::Process_Result p = testsupport::runProcess(
            qEnvironmentVariable("OMBRIX_BUILD_DIR") + QStringLiteral("/ombrix"), {}, std::chrono::seconds(60),
            &environment);
        // Exit code and output mean something only if the process ended within its 60 seconds.
        ASSERT_TRUE(p.finished);
        EXPECT_FALSE(p.crashed) << (c.display ? c.display : "no display"); // no abort
        EXPECT_EQ(p.exitCode, 1);
        // The whole error output is compared, so one extra warning line fails the test as surely
        // as a wrong text.
        EXPECT_EQ(p.err, QByteArray(c.line));
    }
}

TEST(StartUp, UnreadableResourceFolderEndsTheApplicationWithItsMessage)
{
    testsupport::TempDataFolder tmp;
    testsupport::ScriptedUi ui;
    // Set before the application exists, and the path is not created, so start() meets an
    // unreadable resource folder and has to return false.
    platform::Paths::setResourceFolder(tmp.root() + QStringLiteral("/missing"));
    Ombrix_Application app;
    EXPECT_FALSE(app.start());
    EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\nCan not access Ombrix Data file.")});
    EXPECT_EQ(Main_App_wnd, nullptr);
    EXPECT_EQ(GSM_App_wnd, nullptr);
    EXPECT_EQ(gsm_and_none.load(), 0);
    // The refusal comes before the data folder is made: a failed start leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.appSupport() + QStringLiteral("/OMBRIX_DATA")));
}

TEST_F(MainWindowsTest, ExitAsksAndNoKeepsEverything)
{
    int ended = 0;
    // The hook stands in for the real ending and holds a reference to a local, so it is cleared
    // again before the test returns.
    OmbrixAppDelegate::setTerminateHook([&ended] { ++ended; });
    ui.queueAnswer(false);
    gsm().Exit_Btn();
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral("\nDo you really want to exit from 'QOVA Ombrix for USB Modems'?")});
    EXPECT_EQ(ended, 0);

    // Closing asks too; No keeps the window open.
    ui.queueAnswer(false);
    // close() returns false when the window refuses the close event, which is how the answer No
    // shows here.
    EXPECT_FALSE(gsm().close());
    EXPECT_TRUE(gsm().isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(ui.questions().size(), 2);

    ui.queueAnswer(true);
    android().Exit_Btn();
    EXPECT_EQ(ended, 1);
    OmbrixAppDelegate::setTerminateHook(nullptr);
}

TEST_F(MainWindowsTest, ExitYesEndsTheApplicationAfterOneQuestion)
{
    // The application's own way out, not the test hook: after Yes nothing
    // asks again and nothing can cancel the exit, not even a close that the
    // window would otherwise answer with the question.
    OmbrixAppDelegate::setTerminateHook(nullptr);
    ui.queueAnswer(true);
    // Queued with 0 ms so that it runs inside exec(); a quit requested before the event loop runs
    // would have no effect.
    QTimer::singleShot(0, &gsm(), [this] { gsm().Exit_Btn(); });
    // Bounds a cancelled exit, which would otherwise run on.
    QTimer::singleShot(30000, &gsm(), [] { QCoreApplication::exit(7); });
    // 0 can only mean the confirmed exit ended the loop; the time bound would give 7.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(OmbrixAppDelegate::Exit_Confirmed());

    // Windows closed on the way out close at once.
    EXPECT_TRUE(gsm().close());
    EXPECT_TRUE(android().close());
    android().Exit_Btn();
    EXPECT_EQ(ui.questions().size(), 1);
}

TEST_F(MainWindowsTest, ExitYesStopsRunningWorkBeforeItEnds)
{
    // The bound is generous; the wait ends as soon as the work has finished.
    platform::ClockScale scale(0.2);
    // Records the required order: 1 the stop request, 2 the worker's last row, 3 the ending. The
    // worker adds its entry through the main thread, so the vector needs no lock.
    std::vector<int> order;
    OmbrixAppDelegate::setTerminateHook([&order] { order.push_back(3); });
    std::atomic<bool> stop{false}, finished{false};
    // A worker that finishes its current row after the stop, through a
    // blocking main-thread call, as the sending workers write their rows.
    std::thread worker([&] {
        while (!stop.load())
            std::this_thread::yield();
        platform::runOnMainThread([&order] { order.push_back(2); }, true);
        finished = true;
    });
    // Both callbacks refer to locals of this test, so the entry is unregistered before they go out
    // of scope. The second one reports done only after the worker's blocking call has returned, so
    // the wait must keep serving main-thread calls.
    const int id = Register_Exit_Work(
        QStringLiteral("test run"), [&] { order.push_back(1); stop = true; }, [&] { return finished.load(); });
    Stop_SMS_Sending_Now = 0;
    ui.queueAnswer(true);
    gsm().Exit_Btn();
    // Never join a worker that may still wait on this thread.
    while (!finished.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    Unregister_Exit_Work(id);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 1);
    // These flags are global; left at 1 they would carry the stop into the next test.
    Stop_SMS_Sending_Now = 0;
    stop_automate_thread = 0;
    stop_automate_thread_gsm = 0;
    OmbrixAppDelegate::setTerminateHook(nullptr);
}
