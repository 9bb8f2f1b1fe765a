// platform::ChildProcess: argument lists reach the child exactly, output and
// status come back, and a child that hangs, ignores SIGTERM, leaves a
// grandchild holding the pipe or is stopped is ended and reaped in bounded
// time. The children here are /bin/sh scripts written for the test.
#include <gtest/gtest.h>

#include "support/Process_Alive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ChildProcess.h"
#include "platform/Clock.h"

using platform::ChildProcess;
using platform::ChildResult;
using namespace std::chrono_literals;

namespace {

const QString kSh = QStringLiteral("/bin/sh");

ChildResult sh(const QString &script, std::chrono::milliseconds timeout = 60s,
               const std::atomic<int> *stop = nullptr, const QStringList &extra = {})
{
    // The shell takes the first argument after the script as $0. The extra "sh" fills that place,
    // so the arguments in extra start at $1 and all of them appear in "$@".
    return ChildProcess::run(kSh, QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + extra, timeout,
                             stop);
}

bool goneSoon(long long pid)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    // Polls instead of checking once, because a killed process can remain visible for a moment
    // until it has been reaped.
    while (testsupport::processAlive(pid)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The process ids the script printed, one per line, before anything else.
QList<long long> pids(const ChildResult &r, int count)
{
    QList<long long> out;
    const QList<QByteArray> lines = r.output.split('\n');
    // Missing lines are left out and text that is no number becomes 0. Callers read value(0),
    // which is also 0 for an empty list, so 0 stands for "no id".
    for (int i = 0; i < count && i < lines.size(); ++i)
        out << lines[i].trimmed().toLongLong();
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

TEST(ChildProcess, ArgumentsReachTheChildExactlyAndBothStreamsComeBack)
{
    // Each argument would change if a shell parsed it again: it would be split at the space,
    // expanded, run as a command or, when empty, dropped.
    const QStringList args{"a b", "$HOME", "", "\"q\" 'r'", "x;y|z&$(id)`id`", "line1\nline2", "\xF0\x9F\x98\x80"};
    // printf repeats its format for each argument, so the empty one shows up as two bars in a row.
    // Both streams arrive in one output, with "err" at the end because it was written last.
    const ChildResult r = sh(R"(printf '%s|' "$@"; echo err >&2; exit 3)", 60s, nullptr, args);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_FALSE(r.exitedOk());
    EXPECT_GT(r.pid, 0);
    EXPECT_EQ(QString::fromUtf8(r.output),
              QStringLiteral("a b|$HOME||\"q\" 'r'|x;y|z&$(id)`id`|line1\nline2|") + QString::fromUtf8("\xF0\x9F\x98\x80") +
                  QStringLiteral("|err\n"));

    const ChildResult ok = sh(QStringLiteral("exit 0"));
    EXPECT_TRUE(ok.exitedOk());
    EXPECT_TRUE(ok.output.isEmpty());
}

TEST(ChildProcess, StandardInputIsEmpty)
{
    const auto t = std::chrono::steady_clock::now();
    // Without arguments, cat copies its input until end of file. It can exit well before the
    // time-out only if that end comes at once.
    const ChildResult r = ChildProcess::run(QStringLiteral("/bin/cat"), {}, 60s);
    EXPECT_TRUE(r.exitedOk());
    EXPECT_TRUE(r.output.isEmpty());
    EXPECT_LT(secondsSince(t), 20.0); // cat would wait for input that never ends
}

TEST(ChildProcess, AnExecutableThatCannotStartGivesNothing)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("not-executable"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\necho hi\n");
    plain.close();
    // Four ways to fail: a path that does not exist, a file without execute permission, a
    // directory and an empty name. In each case started stays false and the exit status is -1.
    for (const QString &program : {QStringLiteral("/nonexistent/adb"), plain.fileName(), dir.path(), QString()}) {
        const ChildResult r = ChildProcess::run(program, {QStringLiteral("devices")}, 60s);
        EXPECT_FALSE(r.started) << program.toStdString();
        EXPECT_TRUE(r.output.isEmpty());
        EXPECT_EQ(r.exitStatus, -1);
        EXPECT_FALSE(r.exitedOk());
    }
}

TEST(ChildProcess, AHangingChildIsKilledAtItsTimeOut)
{
    const auto t = std::chrono::steady_clock::now();
    // exec replaces the shell with sleep, so r.pid is the sleeping process itself. What it printed
    // before the kill must still be in the output.
    const ChildResult r = sh(QStringLiteral("echo $$; echo partial; exec sleep 30"), 300ms);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.exitStatus, -1);
    EXPECT_TRUE(r.output.contains("partial\n"));
    EXPECT_LT(secondsSince(t), 20.0); // the child sleeps 30 s
    EXPECT_TRUE(goneSoon(r.pid));
}

TEST(ChildProcess, AChildIgnoringSigtermIsKilledAnyway)
{
    const auto t = std::chrono::steady_clock::now();
    // The empty trap makes the shell ignore SIGTERM, so only SIGKILL can end the loop.
    const ChildResult r = sh(QStringLiteral("trap '' TERM; echo $$; while :; do sleep 0.05; done"), 300ms);
    EXPECT_TRUE(r.timedOut);
    EXPECT_LT(secondsSince(t), 20.0); // the child sleeps 30 s
    EXPECT_TRUE(goneSoon(r.pid));
    // The script prints its own id, so this shows that r.pid is the shell itself and not some
    // process in between.
    EXPECT_EQ(pids(r, 1).value(0), r.pid);
}

TEST(ChildProcess, AGrandchildHoldingThePipeDoesNotHoldTheRun)
{
    const auto t = std::chrono::steady_clock::now();
    // The background sleep inherits the write end of the pipe, so end of file would come only
    // after 30 seconds. The run has to end when the shell exits, and the sleep is killed with it.
    const ChildResult r = sh(QStringLiteral("sleep 30 & echo $!; echo done"), 60s);
    EXPECT_TRUE(r.exitedOk());
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(r.output.endsWith("done\n"));
    EXPECT_LT(secondsSince(t), 20.0);
    const long long grandchild = pids(r, 1).value(0);
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(goneSoon(grandchild));
}

TEST(ChildProcess, TheStopFlagEndsTheRunAndTheGroup)
{
    std::atomic<int> stop{0};
    std::thread raiser([&] {
        std::this_thread::sleep_for(200ms);
        stop = 1;
    });
    const auto t = std::chrono::steady_clock::now();
    // The shell turns into one sleep and leaves another in the background. Ending r.pid alone
    // would let the second live on, so both ids are checked.
    const ChildResult r = sh(QStringLiteral("sleep 30 & echo $!; exec sleep 30"), 60s, &stop);
    raiser.join();
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, -1);
    EXPECT_LT(secondsSince(t), 20.0); // the child sleeps 30 s
    EXPECT_TRUE(goneSoon(r.pid));
    EXPECT_TRUE(goneSoon(pids(r, 1).value(0)));

    // Raised before the run: it ends at once.
    const auto t2 = std::chrono::steady_clock::now();
    // The flag is still 1 from the first half. The child may be started, but the run must report
    // it as stopped and leave no process behind.
    const ChildResult r2 = sh(QStringLiteral("exec sleep 30"), 60s, &stop);
    EXPECT_TRUE(r2.stopped);
    EXPECT_LT(secondsSince(t2), 20.0);
    EXPECT_TRUE(goneSoon(r2.pid));
}

TEST(ChildProcess, TimeOutsFollowTheClockWithARealTimeFloor)
{
    struct Case {
        double scale;
        std::chrono::milliseconds timeout, expected;
    } cases[] = {
        {1.0, 30000ms, 30000ms}, {1.0, 300000ms, 300000ms}, {0.5, 30000ms, 15000ms},
        {0.001, 30000ms, ChildProcess::kMinScaledTimeout}, {0.001, 300000ms, ChildProcess::kMinScaledTimeout},
        {0.001, 200ms, 200ms}, {0.0, 30000ms, ChildProcess::kMinScaledTimeout}, {1.0, 0ms, 0ms},
    };
    for (const Case &c : cases) {
        platform::ClockScale scale(c.scale);
        EXPECT_EQ(ChildProcess::effectiveTimeout(c.timeout).count(), c.expected.count())
            << c.scale << " " << c.timeout.count();
    }
    // Under a scaled-down clock a slow child still finishes within its floor.
    platform::ClockScale fast(0.001);
    // Plain scaling would turn 2000 ms into 2 ms and kill the script during its sleep of 0.3
    // seconds.
    const ChildResult r = sh(QStringLiteral("sleep 0.3; echo late"), 2000ms);
    EXPECT_TRUE(r.exitedOk());
    EXPECT_EQ(r.output, QByteArray("late\n"));
}
