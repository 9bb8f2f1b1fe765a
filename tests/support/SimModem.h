#pragma once
// A GSM modem on a pseudo-terminal, run in-process by a test. It answers the
// AT commands of the modem engine, keeps its state (CMGF, CSCS, CSCA, CMEE,
// CSMP coding, echo), offers the character sets a SIM800 offers, prompts "> "
// after AT+CMGS and collects the body up to Ctrl-Z, reads a text-mode body
// as the recipient would get it (by the character set and coding it was sent
// in), and answers "+CMGS: n" and OK or a scripted result. It can answer slowly, late
// or never, echo, put unsolicited lines between, and hang up mid-message. It
// records every byte it received. The slave side may close and reopen at
// any time (the probe closes it before the attach).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace testsupport {

class SimModem {
public:
    struct Identity {
        QString manufacturer = "SIMCOM";
        QString model = "SIM800";
        QString imei = "356938035643809";
        QString revision = "1418B04SIM800";
        QString battery = "+CBC: 0,85,4100";
        QString signal = "+CSQ: 20,99";
        QString op = "+COPS: 0,0,\"Ombrix Net\"";
    };

    SimModem();
    ~SimModem();
    SimModem(const SimModem &) = delete;
    SimModem &operator=(const SimModem &) = delete;

    // The device path the engine opens (/dev/pts/N).
    QString path() const { return m_slavePath; }

    // ---- Behaviour (any time, from the test thread) ----
    void setIdentity(const Identity &id);
    void setEcho(bool on);                   // also the value AT&F restores
    void setCmgfSupport(const QString &reply); // the "+CMGF: (0-1)" line; "" answers ERROR
    // The list AT+CSCS=? names, e.g. "\"IRA\",\"GSM\",\"UCS2\""; "" answers ERROR.
    void setCscsSupport(const QString &list);
    void setCsca(const QString &number, int type);
    // The whole reply (raw bytes as written) for a command, matched exactly
    // (the command without its terminator); "" means no answer at all.
    void setReply(const QString &command, const QString &reply);
    // Real milliseconds before every reply (0: at once).
    void setReplyDelayMs(int ms);
    // Never answers anything.
    void setSilent(bool silent);
    // Lines written before every reply, e.g. "+CMTI: \"SM\",3".
    void setUnsolicited(const QString &lines);
    // Results of the coming sends, in order ("" = no answer); after the
    // script, "+CMGS: <n>" and OK.
    void scriptSendResults(const QStringList &results);
    // The same as raw bytes (for replies that are not valid UTF-8).
    void scriptSendResultBytes(const QList<QByteArray> &results);
    // Real milliseconds before a send result.
    void setSendResultDelayMs(int ms);
    // Answers AT+CMGS with this instead of the prompt (e.g. "\r\n+CMS ERROR: 330\r\n").
    void setNoPrompt(const QString &reply);
    // Hangs up (closes the master) when the n-th message body (from 1) begins.
    void hangUpAtBody(int n);

    // ---- What happened ----
    QByteArray received() const;
    QStringList commands() const; // command lines, without terminators
    QStringList bodies() const;   // message bodies, without Ctrl-Z
    // Per text-mode body: the text the recipient gets, read in the character
    // set and coding in force when it was sent (GSM codes through the
    // standard alphabet, escapes included; U+FFFD for a byte the set cannot
    // hold), and the destination number as the modem read it.
    QStringList deliveredTexts() const;
    QStringList deliveredNumbers() const;
    int sendCount() const;
    QString cmgf() const;
    QString cscs() const;
    QString csca() const;
    int cscaType() const;
    bool echo() const;
    QString cmee() const;
    void clearRecords();
    // Waits (real time) until n bodies arrived; false on time-out.
    bool waitForBodies(int n, int timeoutMs = 5000) const;

private:
    void run();
    void handleBytes(const QByteArray &bytes);
    void handleCommand(const QString &command);
    void handleBody(const QByteArray &body, bool escaped);
    void reply(const QByteArray &bytes, int delayMs = -1);
    void replyLines(const QString &info, bool ok = true);
    QString encodeText(const QString &s) const; // in the current character set
    QString decodeText(const QString &s) const;
    QString deliveredText(const QByteArray &body) const;
    void flushDue();

    int m_master = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    Identity m_id;
    bool m_echo = false;
    bool m_factoryEcho = false;
    QString m_cmgfSupport = "+CMGF: (0-1)";
    QString m_cscsSupport = "\"IRA\",\"GSM\",\"UCS2\",\"HEX\",\"PCCP\",\"PCDN\",\"8859-1\"";
    int m_csmpCoding = 0;
    QString m_cmgf = "0";
    QString m_cscs = "IRA";
    QString m_csca = "+491710760000";
    int m_cscaType = 145;
    QString m_cmee = "0";
    QHash<QString, QString> m_replies;
    int m_replyDelayMs = 0;
    bool m_silent = false;
    QString m_unsolicited;
    QList<QByteArray> m_sendScript;
    int m_sendDelayMs = 0;
    QString m_noPrompt;
    bool m_noPromptSet = false;
    int m_hangUpAtBody = 0;
    bool m_hungUp = false;

    QByteArray m_received;
    QStringList m_commands;
    QStringList m_bodies;
    QStringList m_delivered;
    QStringList m_deliveredNumbers;
    QString m_pendingNumber;
    int m_sends = 0;
    int m_bodiesStarted = 0;
    int m_messageRef = 0;

    // Parser state (thread only).
    QByteArray m_line;
    bool m_inBody = false;
    QByteArray m_body;

    struct Pending {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };
    std::deque<Pending> m_out;
};

} // namespace testsupport
