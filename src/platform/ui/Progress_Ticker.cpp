#include "platform/ui/Progress_Ticker.h"

#include <chrono>
#include <memory>

#include "platform/Clock.h"
#include "platform/MainThread.h"

void Progress_Ticker::start(QObject *context, std::function<void()> tick)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_worker.running())
        return;
    // The owner stops (joins) the ticker before it goes, so the context
    // outlives this thread; ticks still queued then are dropped with it.
    // At most one tick waits for the main thread: a busy or scaled-down
    // window never gets a backlog of ticks in front of its other calls.
    auto pending = std::make_shared<std::atomic<bool>>(false);
    m_worker.start([this, context, pending, tick = std::move(tick)] {
        while (!platform::Clock::sleepForUnless(std::chrono::milliseconds(500), m_worker.stopFlag())) {
            if (pending->exchange(true))
                continue;
            platform::postToMainThread(context, [pending, tick] {
                pending->store(false);
                tick();
            });
        }
    });
}

void Progress_Ticker::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_worker.requestStop();
    m_worker.join();
}
