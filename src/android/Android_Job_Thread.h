#pragma once
// One job at a time on a thread of its own (the Android windows' adb work
// behind their please-wait sheets). Starting refuses while a job runs and
// joins the thread of the last one; the owner joins before it goes.
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "core/Text_Functions.h"

class Android_Job_Thread {
public:
    Android_Job_Thread() = default;
    ~Android_Job_Thread() { join(); }
    Android_Job_Thread(const Android_Job_Thread &) = delete;
    Android_Job_Thread &operator=(const Android_Job_Thread &) = delete;

    // False (and nothing started) while a job runs. An exception the job
    // throws is logged.
    bool start(std::function<void()> work)
    {
        int expected = 0;
        if (!m_running.compare_exchange_strong(expected, 1))
            return false;
        join();
        m_thread = std::thread([this, work = std::move(work)] {
            try {
                work();
            } catch (const std::exception &e) {
                Show_NSLog_Message(QStringLiteral("Android job: %1").arg(QString::fromUtf8(e.what())));
            }
            m_running = 0;
        });
        return true;
    }
    bool running() const { return m_running.load() == 1; }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
    std::atomic<int> m_running{0};
};
