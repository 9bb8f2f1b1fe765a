#include "platform/ChildProcess.h"

#include "platform/Clock.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {
namespace {

using std::chrono::milliseconds;
using steady = std::chrono::steady_clock;

// How long a killed group gets to end on SIGTERM before SIGKILL.
constexpr milliseconds kTermGrace{300};
// How long output may still arrive once the child has exited before a
// grandchild holding the pipe is taken to be left behind.
constexpr milliseconds kHeldPipeGrace{100};
// The longest a poll sleeps, so the stop flag is seen at once.
constexpr milliseconds kPollSlice{20};
// The same once the pipe reached its end, while the child exits.
constexpr milliseconds kExitPollSlice{1};

// Whether the child has exited; it stays a zombie (not reaped), so its
// process and group ids cannot be reused while we still signal the group.
bool hasExited(pid_t pid)
{
    siginfo_t info{};
    for (;;) {
        const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r < 0 && errno == EINTR)
            continue;
        return r == 0 && info.si_pid == pid;
    }
}

// Reads what the pipe holds now; true once it reports end of data.
bool drain(int fd, QByteArray &out)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            const qsizetype room = ChildProcess::kOutputLimit - out.size();
            if (room > 0)
                out.append(buf, std::min<qsizetype>(room, n));
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // EAGAIN: nothing more for now. Any other error ends the reading.
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

void waitReadable(int fd, milliseconds wait)
{
    if (wait.count() <= 0)
        return;
    if (fd < 0) {
        std::this_thread::sleep_for(wait);
        return;
    }
    struct pollfd p { fd, POLLIN, 0 };
    ::poll(&p, 1, static_cast<int>(wait.count()));
}

void killGroup(pid_t pid, int sig)
{
    // Our child leads its own group; a grandchild that started a session of
    // its own (a daemon) is not ours to end.
    ::kill(-pid, sig);
}

} // namespace

milliseconds ChildProcess::effectiveTimeout(milliseconds timeout)
{
    if (timeout.count() <= 0)
        return milliseconds(0);
    const milliseconds floor = std::min(timeout, kMinScaledTimeout);
    return std::max(Clock::scaled(timeout), floor);
}

ChildResult ChildProcess::run(const QString &program, const QStringList &arguments, milliseconds timeout,
                              const std::atomic<int> *stopFlag)
{
    if (!stopFlag)
        return run(program, arguments, timeout, std::function<bool()>());
    return run(program, arguments, timeout, [stopFlag] { return stopFlag->load() != 0; });
}

ChildResult ChildProcess::run(const QString &program, const QStringList &arguments, milliseconds timeout,
                              const std::function<bool()> &stopNow)
{
    ChildResult r;
    const QByteArray path = QFile::encodeName(program);
    if (path.isEmpty())
        return r;
    std::vector<QByteArray> bytes;
    bytes.reserve(static_cast<size_t>(arguments.size()) + 1);
    bytes.push_back(path);
    for (const QString &a : arguments)
        bytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return r;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Signals this program ignores (SIGPIPE) must not stay ignored in the child.
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attr, &all);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.constData(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return r;
    }
    r.started = true;
    r.pid = pid;
    const int fd = fds[0];
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    const auto deadline = steady::now() + effectiveTimeout(timeout);
    bool eof = false;
    bool exited = false;
    bool heldPipe = false;
    steady::time_point exitedAt;
    for (;;) {
        if (!eof)
            eof = drain(fd, r.output);
        if (!exited && hasExited(pid)) {
            exited = true;
            exitedAt = steady::now();
            if (!eof)
                eof = drain(fd, r.output);
        }
        if (eof && exited)
            break;
        const auto now = steady::now();
        if (exited && now - exitedAt >= kHeldPipeGrace) {
            heldPipe = true;
            break;
        }
        if (stopNow && stopNow()) {
            r.stopped = true;
            break;
        }
        if (now >= deadline) {
            r.timedOut = true;
            break;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1);
        // Once the output has ended the child is about to exit: look again
        // soon, not a whole slice later (a run of one adb call per row pays
        // that slice on every row).
        waitReadable(eof ? -1 : fd, std::min(left, eof ? kExitPollSlice : kPollSlice));
    }

    if (r.stopped || r.timedOut) {
        killGroup(pid, SIGTERM);
        const auto graceEnd = steady::now() + kTermGrace;
        while (!hasExited(pid) && steady::now() < graceEnd)
            std::this_thread::sleep_for(milliseconds(5));
        killGroup(pid, SIGKILL);
    } else if (heldPipe) {
        killGroup(pid, SIGKILL);
    }
    if (!eof)
        drain(fd, r.output);
    ::close(fd);

    int status = 0;
    pid_t w;
    do {
        w = ::waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w == pid && WIFEXITED(status) && !r.stopped && !r.timedOut)
        r.exitStatus = WEXITSTATUS(status);
    return r;
}

} // namespace platform
