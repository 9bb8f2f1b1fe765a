#include "platform/Worker.h"

#include "platform/Log.h"

#include <QString>
#include <exception>

namespace platform {

Worker::Worker(const char *name, std::atomic<int> *stop) : m_name(name), m_stop(stop ? stop : &m_ownStop) {}

Worker::~Worker()
{
    if (running())
        requestStop();
    join();
}

void Worker::start(std::function<void()> fn)
{
    join();
    if (m_stop == &m_ownStop)
        m_ownStop = 0;
    m_running = true;
    m_workThread = std::thread::id();
    m_thread = std::thread([this, fn = std::move(fn)] {
        m_workThread = std::this_thread::get_id();
        try {
            fn();
        } catch (const std::exception &e) {
            Log::write(QStringLiteral("%1: %2").arg(QLatin1String(m_name), QString::fromUtf8(e.what())));
        } catch (...) {
            Log::write(QStringLiteral("%1: unknown failure").arg(QLatin1String(m_name)));
        }
        m_running = false;
    });
}

bool Worker::startIfIdle(std::function<void()> fn)
{
    if (running())
        return false;
    start(std::move(fn));
    return true;
}

void Worker::join()
{
    // From the work itself m_thread may not be stored yet: ask its own id.
    if (isCurrentThread())
        return;
    if (m_thread.joinable()) {
        m_thread.join();
        // A later thread may be given the same id.
        m_workThread = std::thread::id();
    }
}

} // namespace platform
