// The hand-over of a worker's batches: the main thread's event loop turns
// between batches even when the worker is much faster than the main thread.
#include "core/Batch_Handover.h"
#include "platform/Serve_Events.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

TEST(BatchHandover, TheEventLoopTurnsBetweenBatches)
{
    QSemaphore free(2);
    std::atomic<int> stop{0};
    std::string order; // main thread only: 'b' a batch taken, 't' a turn of the loop
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (order.empty() || order.back() != 't')
            order += 't';
    });
    ticker.start();
    constexpr int kBatches = 30;
    std::thread producer([&] {
        for (int i = 0; i < kBatches; ++i)
            ASSERT_TRUE(Hand_To_Main_Thread(free, stop, [&] {
                order += 'b';
                std::this_thread::sleep_for(std::chrono::milliseconds(2)); // slower than the worker
            }));
    });
    const bool done = platform::serveEventsUntil(
        [&] { return std::count(order.begin(), order.end(), 'b') == kBatches; }, std::chrono::seconds(60),
        QEventLoop::AllEvents, QStringLiteral("batches"));
    producer.join();
    ticker.stop();
    ASSERT_TRUE(done);
    size_t longest = 0, run = 0;
    for (char c : order) {
        run = c == 'b' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 4u) << "at most the batches waiting at once are taken in a turn or two; 'b' a batch, 't' a turn: "
                           << order;
}

TEST(BatchHandover, AStoppedWorkerHandsNothingOver)
{
    QSemaphore free(0); // no slot ever frees
    std::atomic<int> stop{1};
    bool ran = false;
    EXPECT_FALSE(Hand_To_Main_Thread(free, stop, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}
