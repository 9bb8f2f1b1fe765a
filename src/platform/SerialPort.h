#pragma once
// The serial-port access layer: one object per device path, over POSIX
// termios. Writes a text as UTF-8 in one go; reads as UTF-8 what arrives
// until the line stays silent for one read time-out, the read time-out has
// passed since the read began, or 4096 bytes came. Every wait goes through
// platform::Clock.
#include <QByteArray>
#include <QString>
#include <mutex>
#include <termios.h>

namespace platform {

class SerialPort {
public:
    // A closed object for the path; no input or output happens.
    SerialPort(const QString &path, const QString &name, const QString &type);
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens read-write without becoming the controlling terminal, takes the
    // device exclusively and puts the line into raw 8-bit mode (a Linux tty
    // starts cooked: echo and CR/LF translation would garble the dialogue).
    // The settings found are remembered and restored by close().
    bool open();
    // Releases the exclusive hold, restores the remembered settings, closes.
    void close();
    bool isOpen() const;

    QString path() const { return m_path; }
    QString name() const { return m_name; }
    QString type() const { return m_type; }
    int descriptor() const;

    // Seconds; 0 until set (a read then returns nothing at once).
    double readTimeout() const;
    void setReadTimeout(double seconds);

    // All bytes of the text as UTF-8 in one write; false for an empty text,
    // a closed port or a short write.
    bool writeText(const QString &text);
    bool writeBytes(const QByteArray &bytes);

    // What arrives (see above) as UTF-8; a null QString when no byte came,
    // on an error, or when the bytes are not valid UTF-8.
    QString readText();
    // The same, as raw bytes (empty when none came or on an error).
    QByteArray readBytes();

    // Whether the last read ended on an error or a hang-up (not silence).
    bool lastReadFailed() const;

    // Throws away input that arrived but was not read yet.
    void discardInput();

private:
    const QString m_path;
    const QString m_name;
    const QString m_type;
    mutable std::mutex m_lock;
    int m_fd = -1;
    double m_readTimeout = 0.0;
    bool m_lastReadFailed = false;
    struct termios m_saved {};
};

} // namespace platform
