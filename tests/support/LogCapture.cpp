/*
 * Puts a sink that appends each line to a list under a mutex in place of the current one, which
 * the destructor restores. Captured lines are not passed on to the previous sink.
 */
#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture()
{
    m_previous = platform::Log::setSink([this](const QString &line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.append(line);
    });
}

LogCapture::~LogCapture() { platform::Log::setSink(m_previous); }

QStringList LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const QString &part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString &l : m_lines)
        if (l.contains(part))
            return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

} // namespace testsupport
