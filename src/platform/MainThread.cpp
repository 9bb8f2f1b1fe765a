#include "platform/MainThread.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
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

// The queue is served through a call by name to an object of the main
// thread's: Qt then keeps the posted call's own allocations inside Qt, and
// nothing our code writes on a worker is read through Qt's event queue.
class Call_Server final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void serve() { serveCalls(); }
};

QPointer<Call_Server> g_server; // set and cleared on the main thread

// Made with the application object, on the main thread, before any worker
// can queue a call; it goes with the application.
void makeServer()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        g_server = new Call_Server(app);
}
Q_COREAPP_STARTUP_FUNCTION(makeServer)

} // namespace

bool isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace {

// Queues the call and posts a turn that serves the queue.
void enqueue(QCoreApplication *app, Call call)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(std::move(call));
    }
    if (Call_Server *server = g_server.data())
        QMetaObject::invokeMethod(server, "serve", Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(app, &serveCalls, Qt::QueuedConnection);
}

} // namespace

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
    enqueue(app, Call{std::move(fn), done});
    if (wait)
        finished.wait();
}

void postToMainThread(QObject *context, std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    enqueue(app, Call{[guard = QPointer<QObject>(context), fn = std::move(fn)] {
                          if (guard)
                              fn();
                      },
                      nullptr});
}

} // namespace platform

#include "MainThread.moc"
