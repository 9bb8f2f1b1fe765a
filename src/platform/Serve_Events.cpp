#include "platform/Serve_Events.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A turn that takes longer than this ran a nested event loop (or heavy work
// of the window's own): only this much of it counts towards a limit.
constexpr auto kTurnCounted = std::chrono::milliseconds(100);

// One turn: the posted events too, for a wait that runs inside a queued call
// (a scripted dialog's script, a worker's call), where they wait otherwise.
void turn(QEventLoop::ProcessEventsFlags flags)
{
    if (QCoreApplication::instance() && isMainThread()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(flags, 5);
    }
}

// Serves until done() holds (when given) or `limit` is used up; counts only
// the short part of each turn when `userTimeFree`.
bool serve(const std::function<bool()> &done, std::chrono::milliseconds limit, QEventLoop::ProcessEventsFlags flags,
           bool userTimeFree)
{
    Clock::duration counted{0};
    for (;;) {
        if (done && done())
            return true;
        if (counted >= limit)
            return false;
        const auto began = Clock::now();
        turn(flags);
        if (done && done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto took = Clock::now() - began;
        counted += userTimeFree ? std::min<Clock::duration>(took, kTurnCounted) : took;
    }
}

} // namespace

bool serveEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit,
                      QEventLoop::ProcessEventsFlags flags, const QString &what)
{
    if (serve(done, limit, flags, true))
        return true;
    Log::write(QStringLiteral("%1: still running after %2 ms; waited no longer").arg(what).arg(limit.count()));
    return false;
}

void serveEventsFor(std::chrono::milliseconds duration, QEventLoop::ProcessEventsFlags flags)
{
    serve(nullptr, duration, flags, false);
    turn(flags);
}

void serveEventsOnce(QEventLoop::ProcessEventsFlags flags) { turn(flags); }

} // namespace platform
