#pragma once
// The one way the main thread waits for work of other threads: it keeps
// serving its events (paints, timers, the calls workers queue for it, with
// the caller's flags: user input may wait) until the work is done or a time
// limit has passed. Off the main thread the same calls only poll.
#include <QEventLoop>
#include <QString>
#include <chrono>
#include <functional>

namespace platform {

// Serves events until done() holds; true then. False, with a log line naming
// `what`, once `limit` (real time) has passed first. A limit bounds the
// workers, not the user: time spent inside a turn that ran a nested event
// loop (a box waiting for an answer, a modal dialog) is not counted.
bool serveEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit,
                      QEventLoop::ProcessEventsFlags flags, const QString &what);

// Serves events for `duration` (real time): a pause that keeps the windows
// alive and the workers' calls answered.
void serveEventsFor(std::chrono::milliseconds duration, QEventLoop::ProcessEventsFlags flags);

// Serves the events waiting now, once.
void serveEventsOnce(QEventLoop::ProcessEventsFlags flags);

} // namespace platform
