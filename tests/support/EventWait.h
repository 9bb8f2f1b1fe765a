#pragma once
// Waiting on the main thread for work of other threads, in tests.
#include <chrono>
#include <functional>

namespace testsupport {

// Serves the main thread's events until done() holds; false when `limit`
// (real time, generous: it only bounds a hang) passed first. Posted events
// are also delivered directly: a wait that runs inside a queued call (a
// scripted dialog's script) can otherwise leave a worker's queued box or
// main-thread call undelivered, and the worker waits for ever.
bool serveEventsUntil(const std::function<bool()> &done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace testsupport
