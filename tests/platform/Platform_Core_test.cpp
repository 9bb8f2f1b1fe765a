/*
 * Checks that a scale set on the clock shortens waits and that a rising flag ends one early, then
 * how the data folder follows the environment and an explicit setting. The path tests change state
 * of the whole process, so they put it back before they end.
 */
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <thread>

using namespace std::chrono;

TEST(Clock, ScalesEveryWait)
{
    platform::ClockScale fast(0.001);
    const auto start = steady_clock::now();
    platform::Clock::sleepFor(seconds(5));
    EXPECT_LT(steady_clock::now() - start, seconds(1));
    // 5000 ms times 0.001 is 5 ms. The five-second sleep above shrinks by the same factor, which
    // leaves wide room under its one-second bound.
    EXPECT_EQ(platform::Clock::scaledMs(5000), 5);
}

TEST(Clock, SleepEndsEarlyWhenTheFlagRises)
{
    std::atomic<int> stop{0};
    std::thread raiser([&] {
        std::this_thread::sleep_for(milliseconds(30));
        stop = 1;
    });
    const auto start = steady_clock::now();
    EXPECT_TRUE(platform::Clock::sleepForUnless(seconds(30), stop));
    EXPECT_LT(steady_clock::now() - start, seconds(10));
    raiser.join();
}

TEST(Paths, AppSupportFollowsXdgDataHome)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(platform::Paths::appSupportFolder(), QStringLiteral("/tmp/xdg-test/QOVA Ombrix"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::Paths::appSupportFolder(), QDir::homePath() + QStringLiteral("/.local/share/QOVA Ombrix"));
    platform::Paths::setAppSupportFolder(QStringLiteral("/tmp/other"));
    EXPECT_EQ(platform::Paths::appSupportFolder(), QStringLiteral("/tmp/other"));
    platform::Paths::setAppSupportFolder(QString());
    // A null array means the variable was not set at the start, and it is unset already.
    if (!old.isNull())
        qputenv("XDG_DATA_HOME", old);
}

TEST(Paths, BuildTreeUsesTheStagedResources)
{
    // Test programs run from the build tree.
    EXPECT_TRUE(platform::Paths::resourceFolder().startsWith(qEnvironmentVariable("OMBRIX_BUILD_DIR")));
}
