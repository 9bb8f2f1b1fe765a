// The one file loader: batches in order on the main thread, the outcome after
// them, abandoning, the way out's stop, and a read that fails.
#include "core/Batch_Load.h"
#include "core/Exit_Work.h"
#include "platform/Clock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

using Int_Steps = Batch_Load_Steps<std::vector<int>, int>;

// Reads batches of {i} until stopped; tells how it ended.
Int_Steps untilStopped(std::atomic<int> &read, std::atomic<bool> &sawStop)
{
    Int_Steps steps;
    steps.read = [&read, &sawStop](const std::atomic<int> &stop, const Int_Steps::Give &give) {
        for (int i = 0; !stop.load(); ++i) {
            if (!give({i}))
                break;
            ++read;
            std::this_thread::sleep_for(milliseconds(1));
        }
        sawStop = stop.load() != 0;
        return -1;
    };
    return steps;
}

} // namespace

TEST(BatchLoad, BatchesReachTheMainThreadInOrderAndTheOutcomeAfterThem)
{
    std::vector<int> taken;
    int outcome = 0;
    bool onMain = true;
    const auto mainId = std::this_thread::get_id();
    Int_Steps steps;
    steps.read = [](const std::atomic<int> &, const Int_Steps::Give &give) {
        for (int i = 0; i < 20; ++i)
            if (!give({2 * i, 2 * i + 1}))
                return 0;
        return 7;
    };
    steps.apply = [&](std::vector<int> &batch) {
        onMain = onMain && std::this_thread::get_id() == mainId;
        taken.insert(taken.end(), batch.begin(), batch.end());
    };
    steps.finish = [&](int result) {
        onMain = onMain && std::this_thread::get_id() == mainId;
        outcome = taken.size() == 40 ? result : -100;
    };
    const auto load = Start_Batch_Load(std::move(steps));
    EXPECT_TRUE(load->Running());
    EXPECT_EQ(Loads_Running(), 1);
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_FALSE(load->Running());
    EXPECT_EQ(Loads_Running(), 0);
    EXPECT_EQ(outcome, 7);
    EXPECT_TRUE(onMain);
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i)
        expected[size_t(i)] = i;
    EXPECT_EQ(taken, expected);
}

TEST(BatchLoad, AnAbandonedLoadStopsReadingAndHandsNothingMoreOver)
{
    std::atomic<int> read{0};
    std::atomic<bool> sawStop{false};
    Int_Steps steps = untilStopped(read, sawStop);
    int applied = 0;
    bool finished = false;
    std::shared_ptr<Running_Load> load;
    steps.apply = [&](std::vector<int> &) {
        if (++applied == 3)
            load->Abandon();
    };
    steps.finish = [&](int) { finished = true; };
    load = Start_Batch_Load(std::move(steps));
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_TRUE(sawStop.load());
    EXPECT_EQ(applied, 3) << "batches handed over after the abandon are dropped";
    EXPECT_FALSE(finished);
    EXPECT_FALSE(load->Running());
}

TEST(BatchLoad, TheWayOutStopsEveryKindOfLoadAndWaitsForThem)
{
    std::atomic<int> read{0};
    std::atomic<bool> sawStop{false};
    Int_Steps steps = untilStopped(read, sawStop);
    int typedOutcome = 0;
    steps.finish = [&](int result) { typedOutcome = result; };
    Start_Batch_Load(std::move(steps));

    std::atomic<bool> valuesStopped{false};
    int valuesOutcome = 0;
    Batch_Load values;
    values.read = [&](const std::function<bool(QString &&)> &keep) {
        while (keep(QStringLiteral("1")))
            std::this_thread::sleep_for(microseconds(100));
        valuesStopped = true;
        return 1;
    };
    values.done = [&](int result) { valuesOutcome = result; };
    Start_Batch_Load(std::move(values));
    EXPECT_EQ(Loads_Running(), 2);

    platform::ClockScale real(1.0);
    EXPECT_TRUE(Stop_All_Work(30000));
    EXPECT_EQ(Loads_Running(), 0);
    EXPECT_TRUE(sawStop.load());
    EXPECT_TRUE(valuesStopped.load());
    EXPECT_EQ(typedOutcome, -1);
    EXPECT_EQ(valuesOutcome, 1);
}

TEST(BatchLoad, ALoadStartedAfterTheWayOutsStopLeavesTheStoppedLoadStopped)
{
    // The first load is still at its file when Exit gives up waiting; a load
    // started then must not take back the stop the first one has not seen yet.
    std::atomic<bool> kept{false};
    std::atomic<bool> atFile{true};
    Batch_Load first;
    first.read = [&](const std::function<bool(QString &&)> &keep) {
        while (atFile.load())
            std::this_thread::sleep_for(milliseconds(1));
        kept = keep(QStringLiteral("1"));
        return 1;
    };
    Start_Batch_Load(std::move(first));
    {
        platform::ClockScale real(1.0);
        EXPECT_FALSE(Stop_All_Work(50));
    }
    Batch_Load second;
    second.read = [](const std::function<bool(QString &&)> &) { return 1; };
    Start_Batch_Load(std::move(second));
    atFile = false;
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_FALSE(kept.load());
}

TEST(BatchLoad, AReadThatFailsEndsWithTheFailedOutcomeUnderItsName)
{
    testsupport::LogCapture log;
    Batch_Load_Steps<std::vector<int>, int> steps;
    steps.name = "Load_Sheet";
    steps.failed = -5;
    steps.read = [](const std::atomic<int> &, const Int_Steps::Give &give) -> int {
        give({1});
        throw std::runtime_error("damaged");
    };
    int taken = 0, outcome = 0;
    steps.apply = [&](std::vector<int> &b) { taken += int(b.size()); };
    steps.finish = [&](int result) { outcome = result; };
    Start_Batch_Load(std::move(steps));
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(outcome, -5);
    EXPECT_TRUE(log.contains(QStringLiteral("Load_Sheet: damaged"))) << log.lines().join('\n').toStdString();
}

TEST(BatchLoad, ValuesArriveInBatchesOfTheBatchSize)
{
    std::vector<qsizetype> sizes;
    int outcome = 0;
    Batch_Load load;
    load.read = [](const std::function<bool(QString &&)> &keep) {
        for (int i = 0; i <= Intake_Batch_Size; ++i)
            if (!keep(QString::number(i)))
                return 0;
        return 1;
    };
    load.batch = [&](const QStringList &values) { sizes.push_back(values.size()); };
    load.done = [&](int result) { outcome = result; };
    Start_Batch_Load(std::move(load));
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_EQ(sizes, (std::vector<qsizetype>{Intake_Batch_Size, 1}));
    EXPECT_EQ(outcome, 1);
}
