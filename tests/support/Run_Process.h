#pragma once
// Runs a helper program in a test (an oracle such as python3, the application
// itself) and collects what it wrote. Started with posix_spawn, not QProcess:
// QProcess starts its child with vfork semantics, and the child's calls then
// run inside the thread sanitizer's state of the test and corrupt it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

namespace testsupport {

struct Process_Result {
    bool started = false;
    bool finished = false; // within the limit (else it was killed)
    bool crashed = false;  // ended by a signal
    int exitCode = -1;
    pid_t pid = -1;
    QByteArray out, err;
};

// `environment` ("NAME=value" entries) replaces the test's own when given;
// standard input is empty.
Process_Result runProcess(const QString &program, const QStringList &args,
                          std::chrono::milliseconds limit = std::chrono::seconds(120),
                          const QStringList *environment = nullptr);

// openpyxl's reading of a workbook: out holds the active sheet's rows as
// Python lists of the cell values, one line.
Process_Result openpyxlRows(const QString &xlsx);

} // namespace testsupport
