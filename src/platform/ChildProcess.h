#pragma once
// Runs an executable with an argument list, never through a shell: standard
// output and standard error go into one pipe, standard input is the null
// device, and the child gets a process group of its own. A run ends when the
// child has exited and its output is read; at its time-out (through the
// clock) or when the caller's stop flag rises, the whole group is killed
// (SIGTERM, then SIGKILL) and the child reaped. A grandchild that keeps the
// pipe open after the child has exited does not hold the run: it is killed
// with the group. Widget-free; callable from any thread.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>

namespace platform {

struct ChildResult {
    QByteArray output;       // standard output and error, as written (capped at kOutputLimit)
    int exitStatus = -1;     // the exit code when the child exited by itself; -1 otherwise
    bool started = false;    // false: the executable could not be started
    bool timedOut = false;
    bool stopped = false;    // the stop flag rose first
    long long pid = 0;       // the child's process id (0 when not started)

    // Started, exited by itself with status 0.
    bool exitedOk() const { return started && !timedOut && !stopped && exitStatus == 0; }
};

class ChildProcess {
public:
    // A scaled-down clock never shortens a time-out below this much real time
    // (or below the unscaled time-out when that is shorter): starting a
    // process on a loaded machine takes real time whatever the clock says.
    static constexpr std::chrono::milliseconds kMinScaledTimeout{5000};
    static constexpr qsizetype kOutputLimit = 16 * 1024 * 1024;

    // The real time that a time-out of `timeout` lasts under the clock now.
    static std::chrono::milliseconds effectiveTimeout(std::chrono::milliseconds timeout);

    // Runs `program` (a path; no search along PATH) with `arguments`. The stop
    // flag, when given, is polled while the child runs.
    static ChildResult run(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout,
                           const std::atomic<int> *stopFlag = nullptr);
    // The same, with a stop that `stopNow` decides: asked on the calling
    // thread at least every 20 ms while the child runs; true kills the child
    // (stopped).
    static ChildResult run(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout,
                           const std::function<bool()> &stopNow);
};

} // namespace platform
