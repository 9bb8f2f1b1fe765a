/*
 * Builds the snapshot of modem paths a caller walks: the ports QSerialPortInfo reports are
 * filtered by name, stripped of duplicates and put in order. An injected list takes the place of
 * all this and is handed out as given, neither filtered nor sorted.
 */
#include "platform/SerialPortFinder.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::optional<QStringList> g_injected;
} // namespace

bool SerialPortFinder::isModemPath(const QString &path)
{
    static const QRegularExpression re(QStringLiteral("^/dev/tty(USB|ACM)[0-9]+$"));
    return re.match(path).hasMatch();
}

int SerialPortFinder::findModems(SerialPortIterator &out)
{
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        // An injected empty list still counts as injected: the search then finds no modems instead
        // of asking the system.
        if (g_injected) {
            out = SerialPortIterator(*g_injected);
            return 0;
        }
    }
    QStringList paths;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        if (isModemPath(path) && !paths.contains(path))
            paths << path;
    }
    QCollator collator;
    // Digit runs compare as numbers, so ttyUSB2 comes before ttyUSB10.
    collator.setNumericMode(true);
    std::sort(paths.begin(), paths.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    out = SerialPortIterator(paths);
    return 0;
}

void SerialPortFinder::setInjectedPaths(std::optional<QStringList> paths)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_injected = std::move(paths);
}

} // namespace platform
