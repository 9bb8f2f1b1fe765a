/*
 * Plays a modem on the master side of a pseudo-terminal, so that a program can open the slave path
 * like a serial line. A thread polls the master and feeds a state machine that tells command lines
 * from message bodies; replies are queued with a due time and written once it has come. Tests
 * change settings and read records from other threads under one mutex, which the handlers for
 * bytes, commands, bodies and replies expect to be held already.
 */
#include "support/SimModem.h"

#include "support/GsmAlphabet.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace testsupport {

using Clock = std::chrono::steady_clock;

SimModem::SimModem()
{
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_slavePath = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Started last, because run() uses the master descriptor at once.
    m_thread = std::thread([this] { run(); });
}

SimModem::~SimModem()
{
    // The thread is joined before the descriptor is closed, since run() polls and reads it without
    // the mutex. After a simulated hang-up m_master is already -1.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

// ---- Settings ---------------------------------------------------------------

#define SIM_SET(body)                                                                                                  \
    do {                                                                                                               \
        std::lock_guard<std::mutex> guard(m_mutex);                                                                    \
        body;                                                                                                          \
    } while (0)

void SimModem::setIdentity(const Identity &id) { SIM_SET(m_id = id); }
// Also sets the value that AT&F returns to; ATE0 and ATE1 change only the current one.
void SimModem::setEcho(bool on) { SIM_SET(m_echo = on; m_factoryEcho = on); }
void SimModem::setCmgfSupport(const QString &reply) { SIM_SET(m_cmgfSupport = reply); }
void SimModem::setCscsSupport(const QString &list) { SIM_SET(m_cscsSupport = list); }
void SimModem::setCsca(const QString &number, int type) { SIM_SET(m_csca = number; m_cscaType = type); }
void SimModem::setReply(const QString &command, const QString &reply) { SIM_SET(m_replies.insert(command, reply)); }
void SimModem::setReplyDelayMs(int ms) { SIM_SET(m_replyDelayMs = ms); }
void SimModem::setSilent(bool silent) { SIM_SET(m_silent = silent); }
void SimModem::setUnsolicited(const QString &lines) { SIM_SET(m_unsolicited = lines); }
void SimModem::scriptSendResults(const QStringList &results)
{
    QList<QByteArray> bytes;
    for (const QString &r : results)
        bytes << r.toUtf8();
    scriptSendResultBytes(bytes);
}
void SimModem::scriptSendResultBytes(const QList<QByteArray> &results) { SIM_SET(m_sendScript = results); }
void SimModem::setSendResultDelayMs(int ms) { SIM_SET(m_sendDelayMs = ms); }
// The separate flag lets an empty reply count as a setting: AT+CMGS= then gets no bytes at all.
void SimModem::setNoPrompt(const QString &reply) { SIM_SET(m_noPrompt = reply; m_noPromptSet = true); }
// Bodies are counted from 1 over the object's whole life; 0 or less turns the hang-up off.
void SimModem::hangUpAtBody(int n) { SIM_SET(m_hangUpAtBody = n); }

// The return stands inside the macro's block, so the copy is made while the guard still holds the
// mutex.
QByteArray SimModem::received() const { SIM_SET(return m_received); }
QStringList SimModem::commands() const { SIM_SET(return m_commands); }
QStringList SimModem::bodies() const { SIM_SET(return m_bodies); }
QStringList SimModem::deliveredTexts() const { SIM_SET(return m_delivered); }
QStringList SimModem::deliveredNumbers() const { SIM_SET(return m_deliveredNumbers); }
int SimModem::sendCount() const { SIM_SET(return m_sends); }
QString SimModem::cmgf() const { SIM_SET(return m_cmgf); }
QString SimModem::cscs() const { SIM_SET(return m_cscs); }
QString SimModem::csca() const { SIM_SET(return m_csca); }
int SimModem::cscaType() const { SIM_SET(return m_cscaType); }
bool SimModem::echo() const { SIM_SET(return m_echo); }
QString SimModem::cmee() const { SIM_SET(return m_cmee); }
void SimModem::clearRecords()
{
    // The counts of sends and started bodies and the message reference run on, whereas
    // waitForBodies() counts from zero again.
    SIM_SET(m_received.clear(); m_commands.clear(); m_bodies.clear(); m_delivered.clear(); m_deliveredNumbers.clear());
}

bool SimModem::waitForBodies(int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting releases the mutex, so the modem thread can go on. A body given up with Esc counts
    // as well, as handleBody() stores it in either case.
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_bodies.size() >= n; });
}

// ---- The line ---------------------------------------------------------------

void SimModem::run()
{
    char buf[4096];
    while (!m_stop) {
        // The short wait bounds how long the destructor has to wait for the thread to see m_stop.
        int waitMs = 5;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            flushDue();
            if (m_hungUp) {
                // Marks a closed line for the check below and never reaches poll(), where -1 would
                // mean waiting without end.
                waitMs = -1;
            } else if (!m_out.empty()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_out.front().due - Clock::now());
                // A reply due in 2.9 ms gives a wait of 2, one due in 20 ms gives 5, and one
                // overdue gives 0.
                waitMs = std::max<int>(0, std::min<int>(5, static_cast<int>(left.count())));
            }
        }
        if (waitMs < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Only this thread changes m_master while it runs, so polling needs no lock and other
        // threads can take the mutex meanwhile.
        struct pollfd p { m_master, POLLIN, 0 };
        const int r = ::poll(&p, 1, waitMs);
        if (r <= 0)
            continue;
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                std::lock_guard<std::mutex> guard(m_mutex);
                handleBytes(QByteArray(buf, static_cast<qsizetype>(n)));
                continue;
            }
        }
        // No slave side open (the probe closed it, the attach has not yet
        // reopened it): wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SimModem::flushDue()
{
    const auto now = Clock::now();
    // Due times never fall along the queue, so the first entry not yet due ends the search.
    while (!m_out.empty() && m_out.front().due <= now && !m_hungUp) {
        const QByteArray bytes = m_out.front().bytes;
        m_out.pop_front();
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    }
}

void SimModem::reply(const QByteArray &bytes, int delayMs)
{
    if (bytes.isEmpty())
        return;
    // A negative delay stands for the general reply delay.
    const int d = delayMs < 0 ? m_replyDelayMs : delayMs;
    auto due = Clock::now() + std::chrono::milliseconds(d);
    // A reply never overtakes an earlier one: while one is due in 200 ms, an echo with delay 0
    // gets that same due time and follows it.
    if (!m_out.empty() && m_out.back().due > due)
        due = m_out.back().due;
    m_out.push_back({due, bytes});
    // With delay 0 and nothing pending, the bytes are written within this call.
    flushDue();
}

void SimModem::replyLines(const QString &info, bool ok)
{
    // Unsolicited lines go ahead of the answer in the same reply. Replies set with setReply(),
    // echoes, the prompt and send results do not pass through here and go without them.
    QByteArray out = m_unsolicited.isEmpty() ? QByteArray() : ("\r\n" + m_unsolicited.toUtf8() + "\r\n");
    if (!info.isEmpty())
        out += "\r\n" + info.toUtf8() + "\r\n";
    out += ok ? "\r\nOK\r\n" : "\r\nERROR\r\n";
    reply(out);
}

// The state is kept in m_line, m_inBody and m_body between calls, so a command or a body may
// arrive split over several reads.
void SimModem::handleBytes(const QByteArray &bytes)
{
    m_received += bytes;
    for (const char ch : bytes) {
        if (m_hungUp)
            return;
        if (m_inBody) {
            // Ctrl-Z (0x1A) completes a body and Esc (0x1B) gives it up.
            if (ch == 0x1A || ch == 0x1B) {
                m_inBody = false;
                handleBody(m_body, ch == 0x1B);
                m_body.clear();
                continue;
            }
            if (m_body.isEmpty() && ch == '\n')
                continue; // the line feed of the command's own terminator
            if (m_body.isEmpty()) {
                // A body counts as started with its first stored byte, so one that ends empty is
                // not counted.
                ++m_bodiesStarted;
                if (m_hangUpAtBody > 0 && m_bodiesStarted == m_hangUpAtBody) {
                    m_hungUp = true;
                    // Pending replies are dropped with the line. Setting m_master to -1 afterwards
                    // keeps the destructor from closing a descriptor number that may be in use
                    // again.
                    m_out.clear();
                    ::close(m_master);
                    m_master = -1;
                    return;
                }
            }
            m_body += ch;
            continue;
        }
        if (ch == '\r') {
            const QString command = QString::fromUtf8(m_line).trimmed();
            // Echo is decided before the command runs, so ATE0 is itself still echoed.
            if (m_echo && !m_silent)
                reply(m_line + "\r", 0);
            m_line.clear();
            if (!command.isEmpty())
                handleCommand(command);
        } else if (ch == '\n' && m_line.isEmpty()) {
            // Drops the line feed of a CR LF ending, as the command was already handled at the CR.
            continue;
        } else {
            m_line += ch;
        }
    }
}

QString SimModem::encodeText(const QString &s) const
{
    if (m_cscs != "UCS2")
        return s;
    QString out;
    // Each UTF-16 unit becomes four hex digits: "+4" gives "002B0034".
    for (const QChar c : s)
        out += QString::asprintf("%04X", c.unicode());
    return out;
}

QString SimModem::decodeText(const QString &s) const
{
    const bool ucs2 = m_cscs == "UCS2";
    // Text that is not made of whole groups comes back unchanged: in UCS2 "002B" reads as "+",
    // while "+49" has three characters and stays "+49".
    if ((!ucs2 && m_cscs != "HEX") || s.size() % (ucs2 ? 4 : 2) != 0)
        return s;
    QString out;
    const int width = ucs2 ? 4 : 2;
    for (qsizetype i = 0; i < s.size(); i += width) {
        bool ok = false;
        const int v = s.mid(i, width).toInt(&ok, 16);
        if (!ok)
            return s;
        out += QChar(static_cast<char16_t>(v));
    }
    return out;
}

namespace {
QByteArray fromHex(const QByteArray &hex)
{
    // QByteArray::fromHex() skips characters that are not hex digits, so they are checked first.
    // An empty result means bad or empty input, which deliveredText() tells apart by looking at
    // the body.
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : QByteArray();
}

QString utf16BigEndian(const QByteArray &octets)
{
    QString out;
    // Takes two octets per unit, high one first: 00 41 gives "A". A single octet left at the end
    // is ignored.
    for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
        out += QChar(static_cast<char16_t>((static_cast<unsigned char>(octets.at(i)) << 8)
                                           | static_cast<unsigned char>(octets.at(i + 1))));
    return out;
}
} // namespace

QString SimModem::deliveredText(const QByteArray &body) const
{
    // Bits 2 and 3 of the data coding choose the alphabet: 8 and 24 both leave 8 under the mask
    // and mean UCS2, 0 and 4 do not.
    const bool ucs2Coding = (m_csmpCoding & 0x0C) == 0x08;
    if (m_cscs == "UCS2" || (m_cscs == "HEX" && ucs2Coding)) {
        const QByteArray octets = fromHex(body);
        return octets.isEmpty() && !body.isEmpty() ? QStringLiteral("\uFFFD") : utf16BigEndian(octets);
    }
    if (m_cscs == "HEX") {
        const QByteArray codes = fromHex(body);
        return codes.isEmpty() && !body.isEmpty() ? QStringLiteral("\uFFFD") : gsm::codesToText(codes);
    }
    if (m_cscs == "GSM")
        return gsm::codesToText(body);
    QString out;
    for (const char ch : body) {
        const auto c = static_cast<unsigned char>(ch);
        // In 8859-1 a byte equals its code point, so 0xE9 is "é"; in the sets left over here,
        // bytes from 0x80 on have no reading.
        out += (c < 0x80 || m_cscs == "8859-1") ? QChar(c) : QChar(0xFFFD);
    }
    return out;
}

namespace {
// The text between the first pair of double quotes.
QString quoted(const QString &s)
{
    const qsizetype a = s.indexOf('"');
    const qsizetype b = a < 0 ? -1 : s.indexOf('"', a + 1);
    return b < 0 ? QString() : s.mid(a + 1, b - a - 1);
}
} // namespace

void SimModem::handleCommand(const QString &command)
{
    // Recorded and announced first, so a test also sees commands that get no answer.
    m_commands << command;
    m_cv.notify_all();
    if (m_silent)
        return;
    // A set reply must match the command's exact spelling and case. It replaces the built-in
    // handling whole, so one for AT+CMGF=1 leaves m_cmgf as it was.
    if (auto it = m_replies.constFind(command); it != m_replies.constEnd()) {
        reply(it.value().toUtf8());
        return;
    }
    // Only the comparison uses upper case; arguments are cut from `command`, which keeps their
    // case.
    const QString c = command.toUpper();
    if (c == "AT" || c == "ATZ" || c.startsWith("AT+CMMS=") || c == "AT+CMGS=?") {
        replyLines(QString());
    } else if (c.startsWith("AT+CSMP=")) {
        // The data coding is the last argument: AT+CSMP=17,167,0,8 gives 8. Without a comma the
        // whole command is parsed, which gives 0.
        m_csmpCoding = command.mid(command.lastIndexOf(',') + 1).toInt();
        replyLines(QString());
    } else if (c == "ATE0" || c == "ATE1") {
        m_echo = c == "ATE1";
        replyLines(QString());
    } else if (c == "AT&F") {
        // The service centre number, the identity and the set replies outlast this reset.
        m_cmgf = "0";
        m_cscs = "IRA";
        m_csmpCoding = 0;
        m_cmee = "0";
        m_echo = m_factoryEcho;
        replyLines(QString());
    } else if (c.startsWith("AT+CMEE=")) {
        m_cmee = command.mid(8);
        replyLines(QString());
    } else if (c == "AT+GMI" || c == "AT+CGMI") {
        replyLines(m_id.manufacturer);
    } else if (c == "AT+GMM" || c == "AT+CGMM") {
        replyLines(m_id.model);
    } else if (c == "AT+CGSN" || c == "AT+GSN") {
        replyLines(m_id.imei);
    } else if (c == "AT+CBC") {
        replyLines(m_id.battery);
    } else if (c == "AT+CSQ") {
        replyLines(m_id.signal);
    } else if (c == "AT+COPS?") {
        replyLines(m_id.op);
    } else if (c == "AT+GMR" || c == "AT+CGMR") {
        replyLines(m_id.revision);
    } else if (c == "AT+CSCA?") {
        replyLines(QString("+CSCA: \"%1\",%2").arg(encodeText(m_csca)).arg(m_cscaType));
    } else if (c.startsWith("AT+CSCA=")) {
        m_csca = decodeText(quoted(command));
        const qsizetype comma = command.lastIndexOf(',');
        m_cscaType = comma > 0 ? command.mid(comma + 1).toInt() : 129;
        replyLines(QString());
    } else if (c == "AT+CSMS=?") {
        replyLines("+CSMS: (0,1)");
    } else if (c.startsWith("AT+CSMS=")) {
        replyLines("+CSMS: 1,1,1");
    } else if (c == "AT+CMGF=?") {
        replyLines(m_cmgfSupport, !m_cmgfSupport.isEmpty());
    } else if (c == "AT+CMGF?") {
        replyLines("+CMGF: " + m_cmgf);
    } else if (c == "AT+CMGF=0" || c == "AT+CMGF=1") {
        m_cmgf = c.right(1);
        replyLines(QString());
    } else if (c == "AT+CSCS?") {
        replyLines("+CSCS: \"" + m_cscs + "\"");
    } else if (c == "AT+CSCS=?") {
        replyLines(m_cscsSupport.isEmpty() ? QString() : "+CSCS: (" + m_cscsSupport + ")", !m_cscsSupport.isEmpty());
    } else if (c.startsWith("AT+CSCS=")) {
        const QString set = quoted(command);
        // The quotes belong to the search, so part of a name does not pass: with "IRA","UCS2"
        // supported, UCS is refused.
        const bool ok = !set.isEmpty() && m_cscsSupport.contains("\"" + set + "\"");
        if (ok)
            m_cscs = set;
        replyLines(QString(), ok);
    } else if (c.startsWith("AT+CMGS=")) {
        // m_inBody stays false on this path, so whatever the sender writes next is read as command
        // lines.
        if (m_noPromptSet) {
            reply(m_noPrompt.toUtf8());
            return;
        }
        const bool textArg = command.contains('"');
        // Text mode wants a quoted number and PDU mode a bare length, so AT+CMGS=23 is refused
        // while m_cmgf is 1.
        if ((m_cmgf == "1") != textArg) {
            reply("\r\n+CMS ERROR: 304\r\n");
            return;
        }
        m_inBody = true;
        m_body.clear();
        // Decoded with the character set in force now and kept until the body ends.
        m_pendingNumber = textArg ? decodeText(quoted(command)) : QString();
        reply("\r\n> ");
    } else {
        replyLines(QString(), false);
    }
}

void SimModem::handleBody(const QByteArray &body, bool escaped)
{
    m_bodies << QString::fromUtf8(body);
    // Only a completed text-mode body is decoded; a PDU body is found in m_bodies alone.
    if (m_cmgf == "1" && !escaped) {
        m_delivered << deliveredText(body);
        m_deliveredNumbers << m_pendingNumber;
    }
    m_cv.notify_all();
    // A body given up gets a plain OK, counts as no send and uses up no scripted result.
    if (escaped) {
        replyLines(QString());
        return;
    }
    ++m_sends;
    QByteArray result;
    // Scripted results are used up one per send, and an empty one sends nothing. Once they run
    // out, sends succeed with a rising reference number.
    if (!m_sendScript.isEmpty())
        result = m_sendScript.takeFirst();
    else
        result = QString("\r\n+CMGS: %1\r\n\r\nOK\r\n").arg(++m_messageRef).toUtf8();
    reply(result, m_sendDelayMs);
}

} // namespace testsupport
