/*
 * Holds log lines behind a mutex, so they can be read while other threads log; copying is disabled
 * because the installed sink refers to this one object.
 */
#pragma once
// Captures every log line while in scope.
#include <QString>
#include <QStringList>
#include <mutex>

#include "platform/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &part) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
    platform::Log::Sink m_previous;
};

} // namespace testsupport
