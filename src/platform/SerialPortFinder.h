#pragma once
// The walk over modem callout devices. A search takes one snapshot of the
// USB modem ttys (/dev/ttyUSB*, /dev/ttyACM*) and walks it as often as it
// likes, always in the same order. Tests inject pseudo-terminal paths.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One snapshot of the modem device paths, walked like a service iterator.
class SerialPortIterator {
public:
    SerialPortIterator() = default;
    explicit SerialPortIterator(QStringList paths) : m_paths(std::move(paths)) {}

    // The next device path; false after the last one.
    bool next(QString &path)
    {
        if (m_pos >= m_paths.size())
            return false;
        path = m_paths.at(m_pos++);
        return true;
    }
    void reset() { m_pos = 0; }
    int count() const { return static_cast<int>(m_paths.size()); }
    const QStringList &paths() const { return m_paths; }

private:
    QStringList m_paths;
    qsizetype m_pos = 0;
};

class SerialPortFinder {
public:
    // Fills the iterator with the modem device paths present now, sorted;
    // 0 on success.
    static int findModems(SerialPortIterator &out);
    // Paths every later search returns instead of the system's (tests);
    // std::nullopt goes back to the system's list.
    static void setInjectedPaths(std::optional<QStringList> paths);
    // Whether a device path names a USB modem tty.
    static bool isModemPath(const QString &path);
};

} // namespace platform
