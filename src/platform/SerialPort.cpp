#include "platform/SerialPort.h"

#include "platform/Log.h"

#include "platform/Clock.h"

#include <QStringDecoder>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr qsizetype kReadLimit = 4096;

// A wait of `seconds` as the clock scales it. A scaled-down clock never
// shortens a wait below `minimum` (or the unscaled wait, when shorter): the
// line's silence must outlast the peer's scheduling delay on a busy machine,
// or a reply on its way is taken for no reply. The wait for a reply's first
// byte gets the wider floor: that delay includes the peer's whole turn.
constexpr double kMinScaledWait = 0.1;
constexpr double kMinScaledFirstWait = 0.3;
std::chrono::nanoseconds scaledWait(double seconds, double minimum = kMinScaledWait)
{
    if (seconds <= 0)
        return std::chrono::nanoseconds(0);
    const double floor = std::min(seconds, minimum);
    const double s = std::max(seconds * Clock::scale(), floor);
    return std::chrono::nanoseconds(static_cast<long long>(s * 1e9));
}

// Waits for `events` on fd up to `wait`; >0 ready, 0 time-out, <0 error.
int waitFor(int fd, short events, std::chrono::nanoseconds wait, short *revents = nullptr)
{
    using namespace std::chrono;
    const auto end = steady_clock::now() + wait;
    for (;;) {
        auto left = duration_cast<nanoseconds>(end - steady_clock::now());
        if (left.count() < 0)
            left = nanoseconds(0);
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        ts.tv_nsec = static_cast<long>(left.count() % 1000000000);
        struct pollfd p { fd, events, 0 };
        const int r = ::ppoll(&p, 1, &ts, nullptr);
        if (r < 0 && errno == EINTR)
            continue;
        if (revents)
            *revents = p.revents;
        return r;
    }
}

} // namespace

SerialPort::SerialPort(const QString &path, const QString &name, const QString &type)
    : m_path(path), m_name(name), m_type(type)
{
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd >= 0)
        return true;
    const QByteArray path = m_path.toUtf8();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct termios raw;
    if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &m_saved) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    raw = m_saved;
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cflag &= ~CRTSCTS;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    // The descriptor stays non-blocking: every read and write waits through
    // poll with a time-out, so a stuck device never hangs a thread.
    m_fd = fd;
    return true;
}

void SerialPort::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd < 0)
        return;
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    ::ioctl(m_fd, TIOCNXCL);
    ::tcsetattr(m_fd, TCSANOW, &m_saved);
    ::close(m_fd);
    m_fd = -1;
}

bool SerialPort::isOpen() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fd >= 0;
}

int SerialPort::descriptor() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fd;
}

double SerialPort::readTimeout() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_readTimeout;
}

void SerialPort::setReadTimeout(double seconds)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_readTimeout = seconds > 0 ? seconds : 0.0;
}

bool SerialPort::writeText(const QString &text)
{
    if (text.isEmpty())
        return false;
    return writeBytes(text.toUtf8());
}

bool SerialPort::writeBytes(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd < 0 || bytes.isEmpty())
        return false;
    qsizetype done = 0;
    // A device that takes nothing for 10 s is not taking the command.
    const auto wait = scaledWait(10.0);
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (waitFor(m_fd, POLLOUT, wait) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

QByteArray SerialPort::readBytes()
{
    using namespace std::chrono;
    std::lock_guard<std::mutex> guard(m_lock);
    QByteArray data;
    m_lastReadFailed = m_fd < 0;
    if (m_fd < 0 || m_readTimeout <= 0)
        return data;
    auto failed = [this] {
        m_lastReadFailed = true;
        return QByteArray();
    };
    const auto firstWait = scaledWait(m_readTimeout, kMinScaledFirstWait);
    const auto timeout = scaledWait(m_readTimeout);
    const auto start = steady_clock::now();
    char buf[kReadLimit];
    for (;;) {
        short revents = 0;
        const int r = waitFor(m_fd, POLLIN, data.isEmpty() ? firstWait : timeout, &revents);
        if (r == 0)
            break; // the line stayed silent for one time-out
        if (r < 0)
            return failed();
        if (!(revents & POLLIN))
            return failed(); // hung up
        const ssize_t n = ::read(m_fd, buf, static_cast<size_t>(kReadLimit - data.size()));
        if (n > 0)
            data.append(buf, n);
        else if (n == 0)
            return failed();
        else if (errno != EINTR && errno != EAGAIN)
            return failed();
        if (data.size() >= kReadLimit || steady_clock::now() - start >= firstWait)
            break;
    }
    return data;
}

QString SerialPort::readText()
{
    const QByteArray data = readBytes();
    if (data.isEmpty())
        return QString();
    // Bytes that are not UTF-8 (an 8-bit unsolicited line, line noise) become
    // replacement characters: dropping the whole read would lose a "+CMGS:"
    // that came with them and report a message that went out as failed.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        Log::write(QStringLiteral("SerialPort: %1 sent bytes that are not UTF-8").arg(m_path));
    return text;
}

bool SerialPort::lastReadFailed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastReadFailed;
}

void SerialPort::discardInput()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIFLUSH);
    char buf[512];
    while (::read(m_fd, buf, sizeof buf) > 0) {
    }
}

} // namespace platform
