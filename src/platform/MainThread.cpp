#include "platform/MainThread.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// Calls wait in a queue of our own (guarded by a standard mutex) rather than
// inside Qt's event queue, so the hand-over from a worker to the main thread
// is visible to the thread sanitizer too; a posted event only says "serve
// the queue". Calls run in the order they were made.
struct Call {
    std::function<void()> fn;
    std::shared_ptr<std::promise<void>> done;
};

std::mutex g_mutex;
std::deque<Call> g_calls;

// Serves the calls queued when this turn began, no more: a worker that
// queues calls as fast as they run must not keep the event loop from turning
// (every call posts its own turn, so none is left behind).
void serveCalls()
{
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        queued = g_calls.size();
    }
    for (; queued > 0; --queued) {
        Call c;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_calls.empty())
                return;
            c = std::move(g_calls.front());
            g_calls.pop_front();
        }
        try {
            c.fn();
        } catch (const std::exception &e) {
            Log::write(QStringLiteral("runOnMainThread: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            Log::write(QStringLiteral("runOnMainThread: unknown failure"));
        }
        if (c.done)
            c.done->set_value();
    }
}

} // namespace

bool isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMainThread(std::function<void()> fn, bool wait)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    std::shared_ptr<std::promise<void>> done;
    std::future<void> finished;
    if (wait) {
        done = std::make_shared<std::promise<void>>();
        finished = done->get_future();
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(Call{std::move(fn), done});
    }
    QMetaObject::invokeMethod(app, &serveCalls, Qt::QueuedConnection);
    if (wait)
        finished.wait();
}

} // namespace platform
