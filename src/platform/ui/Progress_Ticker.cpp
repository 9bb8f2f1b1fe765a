#include "platform/ui/Progress_Ticker.h"

#include <chrono>
#include <memory>

#include "platform/Clock.h"
#include <QMetaObject>

void Progress_Ticker::start(QObject *context, std::function<void()> tick)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running.load())
        return;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = 0;
    m_running = true;
    // The owner stops (joins) the ticker before it goes, so the context
    // outlives this thread; ticks still queued then are dropped with it.
    // At most one tick waits for the main thread: a busy or scaled-down
    // window never gets a backlog of ticks in front of its other calls.
    auto pending = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, context, pending, tick = std::move(tick)] {
        while (!platform::Clock::sleepForUnless(std::chrono::milliseconds(500), m_stop)) {
            if (pending->exchange(true))
                continue;
            QMetaObject::invokeMethod(
                context,
                [pending, tick] {
                    pending->store(false);
                    tick();
                },
                Qt::QueuedConnection);
        }
    });
}

void Progress_Ticker::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = 1;
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    m_running = false;
}
