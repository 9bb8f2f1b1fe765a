#include "core/Background_Release.h"

#include "platform/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

class Releaser {
public:
    ~Releaser()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    void add(std::shared_ptr<void> held)
    {
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(held));
            first = !m_started;
            m_started = true;
        }
        if (first)
            m_worker.start([this] { run(); });
        else
            m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::shared_ptr<void> next = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            next.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<void>> m_queue;
    bool m_started = false;
    bool m_closing = false;
    platform::Worker m_worker{"Release_In_Background"};
};

Releaser &releaser()
{
    static Releaser r;
    return r;
}

} // namespace

void Release_Held_In_Background(std::shared_ptr<void> held) { releaser().add(std::move(held)); }
