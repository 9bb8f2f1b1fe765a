#pragma once
// A thread of its own for one piece of work at a time, always joined: a new
// start joins the thread of the last work, and the destructor raises the stop
// of work still running and joins it. The work reads its stop from the
// worker's own flag or from a flag of the owner's.
#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class Worker {
public:
    // `name` heads the log line of an exception the work lets escape; `stop`,
    // when given, is the owner's flag (the owner lowers it; the worker lowers
    // its own flag at each start).
    explicit Worker(const char *name = "worker", std::atomic<int> *stop = nullptr);
    ~Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // Runs fn on a new thread once the thread of the last work has been joined
    // (the caller waits for that work to end).
    void start(std::function<void()> fn);
    // The same, but refuses (false, nothing started) while the last work runs.
    bool startIfIdle(std::function<void()> fn);
    // True from start until fn has returned.
    bool running() const { return m_running.load(); }
    // Waits for the thread of the last work; nothing when there is none, or
    // when called from that thread itself.
    void join();
    // True when called from the thread of the last work.
    bool isCurrentThread() const { return m_workThread.load() == std::this_thread::get_id(); }

    void requestStop() { m_stop->store(1); }
    bool stopRequested() const { return m_stop->load() != 0; }
    std::atomic<int> &stopFlag() { return *m_stop; }

private:
    const char *m_name;
    std::atomic<int> m_ownStop{0};
    std::atomic<int> *m_stop;
    std::atomic<bool> m_running{false};
    // Set by the work's own thread before the work runs: the work may ask
    // before start() has stored m_thread.
    std::atomic<std::thread::id> m_workThread{};
    std::thread m_thread;
};

} // namespace platform
