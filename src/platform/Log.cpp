/*
 * Hands each line to the installed sink, or to stderr as UTF-8, one at a time under a mutex.
 */
#include "platform/Log.h"

#include <QByteArray>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex &logMutex()
{
    static std::mutex m;
    return m;
}
Log::Sink &currentSink()
{
    static Log::Sink s;
    return s;
}
} // namespace

void Log::write(const QString &line)
{
    // Held while the sink runs too, so a sink must not call write() or setSink() itself: this
    // mutex is not recursive.
    std::lock_guard<std::mutex> lock(logMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(logMutex());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

} // namespace platform
