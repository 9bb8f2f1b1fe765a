#include "modem_engine/MFCSMS.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "modem_engine/PDU.h"
#include "platform/Clock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
std::mutex g_lookup_mutex;
MFCSMS::Port_Details_Lookup g_lookup;

} // namespace

MFCSMS::MFCSMS() = default;

MFCSMS::~MFCSMS()
{
    // A probe that was never closed is closed here, which also restores its terminal settings.
    if (m_probe_fd >= 0)
        CloseSerialPort(m_probe_fd);
}

// ---- Probe and attach ------------------------------------------------------

int MFCSMS::OpenSerialPort(const char *path)
{
    const QString p = QString::fromUtf8(path ? path : "");
    m_port_name = p;
    const QByteArray bytes = p.toUtf8();
    const char *cpath = bytes.constData();
    auto fail = [&](const char *format, int fd) {
        // Saved first, because the calls below can overwrite errno.
        const int err = errno;
        Show_NSLog_Message(QString::asprintf(format, cpath, std::strerror(err), err));
        if (fd >= 0) {
            ::ioctl(fd, TIOCNXCL);
            ::close(fd);
        }
        return -1;
    };
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the port from
    // becoming the controlling terminal, and O_CLOEXEC keeps child processes started by exec from
    // inheriting it.
    const int fd = ::open(cpath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail("Error opening serial port %s - %s(%d).\n", -1);
    if (::ioctl(fd, TIOCEXCL) == -1)
        return fail("Error setting TIOCEXCL on %s - %s(%d).\n", fd);
    // The non-blocking mode was needed only for the open; from here on reads wait as VMIN and
    // VTIME say.
    if (::fcntl(fd, F_SETFL, 0) == -1)
        return fail("Error clearing O_NONBLOCK %s - %s(%d).\n", fd);
    struct termios saved;
    if (::tcgetattr(fd, &saved) == -1)
        return fail("Error getting tty attributes %s - %s(%d).\n", fd);
    struct termios options = saved;
    ::cfmakeraw(&options);
    // With VMIN 1 a read waits for its first byte without a time limit. VTIME counts tenths of a
    // second, so 10 is one second, and it starts only after a byte has come.
    options.c_cc[VMIN] = 1;
    options.c_cc[VTIME] = 10;
    ::cfsetspeed(&options, B19200);
    options.c_cflag |= (CS7 | PARENB | CRTSCTS);
    if (::tcsetattr(fd, TCSANOW, &options) == -1)
        return fail("Error setting tty attributes %s - %s(%d).\n", fd);
    // Failures on the modem lines are only logged and the open goes on, unlike the steps above,
    // which give up through fail.
    auto note = [&](const char *format) {
        const int err = errno;
        Show_NSLog_Message(QString::asprintf(format, cpath, std::strerror(err), err));
    };
    int dtr = TIOCM_DTR;
    if (::ioctl(fd, TIOCMBIS, &dtr) == -1)
        note("Error asserting DTR %s - %s(%d).\n");
    if (::ioctl(fd, TIOCMBIC, &dtr) == -1)
        note("Error clearing DTR %s - %s(%d).\n");
    int handshake = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    if (::ioctl(fd, TIOCMSET, &handshake) == -1)
        note("Error setting handshake lines %s - %s(%d).\n");
    if (::ioctl(fd, TIOCMGET, &handshake) == -1)
        note("Error getting handshake lines %s - %s(%d).\n");
    // Stored only on success: fail has already closed its descriptor, so the destructor must not
    // find it here.
    m_probe_saved = saved;
    m_probe_fd = fd;
    return fd;
}

void MFCSMS::CloseSerialPort(int fileDescriptor)
{
    // Accepts only the descriptor of the current probe. A second call does nothing, as m_probe_fd
    // is -1 by then.
    if (fileDescriptor < 0 || fileDescriptor != m_probe_fd)
        return;
    std::lock_guard<std::mutex> guard(closeLock);
    const int flags = ::fcntl(fileDescriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(fileDescriptor, F_SETFL, flags | O_NONBLOCK);
    ::tcdrain(fileDescriptor);
    ::tcsetattr(fileDescriptor, TCSANOW, &m_probe_saved);
    // Release the exclusive hold first, so a user without root rights can
    // attach right after the probe.
    ::ioctl(fileDescriptor, TIOCNXCL);
    ::close(fileDescriptor);
    m_probe_fd = -1;
}

// return_file_descp is written only when this call opens a port. If the path is already attached,
// or the open fails, it keeps the caller's value, so set it beforehand.
void MFCSMS::initPort_with_decp(const QString &path, int &return_file_descp)
{
    m_port_name = path;
    if (port && port->path() == path)
        return;
    // Closed explicitly, because another holder of the shared pointer could keep the old object
    // alive.
    if (port)
        port->close();
    setPort(std::make_shared<platform::SerialPort>(path, path, QStringLiteral("IOModemSerialStream")));
    m_cscs.clear();
    if (port->open()) {
        return_file_descp = port->descriptor();
        Show_NSLog_Message(QStringLiteral("Port ( %1 ) is OPENED with descp= (%2:%2)").arg(path).arg(return_file_descp));
    } else {
        Show_NSLog_Message(QStringLiteral("Port ( %1 ) is NOT OPEN").arg(path));
        // A null port means nothing is attached; it also lets a later call for the same path try
        // again instead of returning early.
        setPort(nullptr);
    }
}

void MFCSMS::setPort(std::shared_ptr<platform::SerialPort> newPort)
{
    if (port == newPort)
        return;
    port = std::move(newPort);
}


// ---- The selected ports' records -------------------------------------------

void MFCSMS::Set_Port_Details_Lookup(Port_Details_Lookup lookup)
{
    std::lock_guard<std::mutex> guard(g_lookup_mutex);
    g_lookup = std::move(lookup);
}

QString MFCSMS::Get_Sel_Port_Details(const QString &path, const QString &key)
{
    Port_Details_Lookup lookup;
    {
        // Copied under the lock and called outside it, so a lookup may take its time or install
        // another one without blocking on this mutex.
        std::lock_guard<std::mutex> guard(g_lookup_mutex);
        lookup = g_lookup;
    }
    if (lookup)
        return lookup(path, key);
    std::lock_guard<std::mutex> guard(port_det_mutex);
    // Null records are skipped and the first record with this path wins, even if its text for the
    // key is empty.
    for (const PortRecordRef &record : port_det_str_array)
        if (record && record->text(QStringLiteral("PORT_DETAL")) == path)
            return record->text(key);
    return QString();
}
