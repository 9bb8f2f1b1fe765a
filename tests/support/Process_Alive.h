#pragma once
// Whether a process still runs: a zombie waiting for whoever adopted it
// counts as gone.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

inline bool processAlive(long long pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

} // namespace testsupport
