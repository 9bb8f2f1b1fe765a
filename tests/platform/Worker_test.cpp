// The one worker type, the main-thread hand-over and the one wait that
// serves events while the main thread waits.
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "platform/Worker.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono;

namespace {

// Work that runs until its stop rises, then notes that it saw it.
std::function<void()> untilStopped(platform::Worker &w, std::atomic<int> &sawStop)
{
    return [&w, &sawStop] {
        while (!w.stopRequested())
            std::this_thread::sleep_for(milliseconds(1));
        std::this_thread::sleep_for(milliseconds(20)); // the end takes a while
        sawStop = 1;
    };
}

} // namespace

TEST(Worker, TheDestructorStopsRunningWorkAndJoinsIt)
{
    std::atomic<int> sawStop{0};
    {
        platform::Worker w("test");
        w.start(untilStopped(w, sawStop));
        EXPECT_TRUE(w.running());
    }
    // Joined: the work had ended, its last step included, when the worker went.
    EXPECT_EQ(sawStop.load(), 1);
}

TEST(Worker, AnOwnersStopFlagIsRaisedAtTheEndButNeverLoweredByAStart)
{
    std::atomic<int> ownerStop{1};
    std::atomic<int> sawStop{0};
    {
        platform::Worker w("test", &ownerStop);
        w.start([] {});
        w.join();
        EXPECT_EQ(ownerStop.load(), 1) << "a start leaves the owner's flag as the owner set it";
        ownerStop = 0;
        w.start(untilStopped(w, sawStop));
    }
    EXPECT_EQ(sawStop.load(), 1);
    EXPECT_EQ(ownerStop.load(), 1);

    // The worker's own flag starts lowered with each work.
    platform::Worker own("test");
    own.requestStop();
    std::atomic<int> seen{-1};
    own.start([&] { seen = own.stopRequested() ? 1 : 0; });
    own.join();
    EXPECT_EQ(seen.load(), 0);
}

TEST(Worker, AStartWaitsForTheLastWorkAndStartIfIdleRefusesWhileItRuns)
{
    platform::Worker w("test");
    std::atomic<int> step{0};
    std::atomic<bool> release{false};
    w.start([&] {
        while (!release.load())
            std::this_thread::sleep_for(milliseconds(1));
        step = 1;
    });
    EXPECT_FALSE(w.startIfIdle([&] { step = 99; }));
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(30));
        release = true;
    });
    // The second start joins the first work: it never overtakes it.
    w.start([&] { step = step.load() == 1 ? 2 : -1; });
    w.join();
    releaser.join();
    EXPECT_EQ(step.load(), 2);
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.startIfIdle([&] { step = 3; }));
    w.join();
    EXPECT_EQ(step.load(), 3);
}

TEST(Worker, AnEscapingExceptionIsLoggedUnderTheWorkersName)
{
    testsupport::LogCapture log;
    platform::Worker w("Find_Thread");
    w.start([] { throw std::runtime_error("port gone"); });
    w.join();
    EXPECT_FALSE(w.running());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Find_Thread: port gone")});
    // The worker takes new work after it.
    std::atomic<int> ran{0};
    w.start([&] { ran = 1; });
    w.join();
    EXPECT_EQ(ran.load(), 1);
}

TEST(Worker, JoiningFromTheWorkItselfDoesNotHang)
{
    platform::Worker w("test");
    std::atomic<int> done{0};
    w.start([&] {
        EXPECT_TRUE(w.isCurrentThread());
        w.join();
        done = 1;
    });
    w.join();
    EXPECT_FALSE(w.isCurrentThread());
    EXPECT_EQ(done.load(), 1);
}

TEST(MainThread, APostRunsInALaterTurnAndNotOnceItsContextIsGone)
{
    int ran = 0;
    auto *context = new QObject;
    platform::postToMainThread(context, [&] { ++ran; });
    EXPECT_EQ(ran, 0) << "posted from the main thread, it still waits for a turn";
    ASSERT_TRUE(platform::serveEventsUntil([&] { return ran == 1; }, seconds(10), QEventLoop::AllEvents,
                                           QStringLiteral("post")));

    // From a worker: dropped when the context has gone before the turn.
    std::thread poster([&] { platform::postToMainThread(context, [&] { ran = 100; }); });
    poster.join();
    delete context;
    platform::serveEventsFor(milliseconds(50), QEventLoop::AllEvents);
    EXPECT_EQ(ran, 1);

    // A call a worker waits for runs on the main thread.
    std::thread::id where;
    std::thread caller([&] { platform::runOnMainThread([&] { where = std::this_thread::get_id(); }, true); });
    ASSERT_TRUE(platform::serveEventsUntil([&] { return where != std::thread::id(); }, seconds(10),
                                           QEventLoop::AllEvents, QStringLiteral("call")));
    caller.join();
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(ServeEvents, AWaitEndsWhenTheWorkIsDoneOrLogsItsLimit)
{
    testsupport::LogCapture log;
    platform::Worker w("test");
    std::atomic<int> done{0};
    // The worker needs the main thread before it is done.
    w.start([&] { platform::runOnMainThread([&] { done = 1; }, true); });
    EXPECT_TRUE(platform::serveEventsUntil([&] { return done.load() == 1; }, seconds(30),
                                           QEventLoop::ExcludeUserInputEvents, QStringLiteral("hand-over")));
    w.join();
    EXPECT_TRUE(log.lines().isEmpty());

    const auto began = steady_clock::now();
    EXPECT_FALSE(platform::serveEventsUntil([] { return false; }, milliseconds(100), QEventLoop::AllEvents,
                                            QStringLiteral("modem test window")));
    const auto took = steady_clock::now() - began;
    EXPECT_GE(took, milliseconds(100));
    EXPECT_LT(took, seconds(5));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("modem test window: still running after 100 ms; waited no longer")});
}

TEST(ServeEvents, TimeInANestedLoopDoesNotUseUpTheLimit)
{
    // A box the user takes a while to answer: a nested loop inside one turn.
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QEventLoop box;
        QTimer::singleShot(600, &box, &QEventLoop::quit);
        box.exec();
        answered = true;
    });
    steady_clock::time_point after;
    const bool done = platform::serveEventsUntil(
        [&] {
            if (answered && after == steady_clock::time_point())
                after = steady_clock::now();
            // The work ends a little after the answer.
            return answered && steady_clock::now() - after > milliseconds(50);
        },
        milliseconds(300), QEventLoop::AllEvents, QStringLiteral("box"));
    EXPECT_TRUE(done);
}

TEST(ServeEvents, APauseServesTheCallsOfWorkersForItsWholeLength)
{
    std::atomic<int> served{0};
    std::atomic<bool> calling{false};
    std::thread caller([&] {
        calling = true;
        platform::runOnMainThread([&] { ++served; }, true);
    });
    while (!calling.load())
        std::this_thread::yield();
    const auto began = steady_clock::now();
    platform::serveEventsFor(milliseconds(80), QEventLoop::ExcludeUserInputEvents);
    EXPECT_GE(steady_clock::now() - began, milliseconds(80));
    caller.join();
    EXPECT_EQ(served.load(), 1);
}
