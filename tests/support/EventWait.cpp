/*
 * Polls a condition on the calling thread and tests it before the clock, so one that already holds
 * succeeds even with a limit of zero.
 */
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace testsupport {

bool serveEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

} // namespace testsupport
