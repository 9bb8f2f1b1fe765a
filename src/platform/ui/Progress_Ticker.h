#pragma once
// The moving progress display of a test run: a repeating 0.5 s tick on a
// worker of its own until stopped. Each tick is handed to the main thread
// without waiting, so stopping from any thread never blocks on the window.
#include <functional>
#include <mutex>

#include "platform/Worker.h"

class QObject;

class Progress_Ticker {
public:
    Progress_Ticker() = default;
    ~Progress_Ticker() { stop(); }
    Progress_Ticker(const Progress_Ticker &) = delete;
    Progress_Ticker &operator=(const Progress_Ticker &) = delete;

    // Starts ticking (a running ticker is left as it is). `tick` runs on the
    // main thread, and not at all once `context` is gone.
    void start(QObject *context, std::function<void()> tick);
    // Ends the timer thread and waits for it; safe when not running.
    void stop();
    bool running() const { return m_worker.running(); }

private:
    std::mutex m_mutex;
    platform::Worker m_worker{"Progress_Ticker"};
};
