#pragma once
// The recipient list's text export, without windows. The file is written to a
// temporary file in the target folder and renamed over the target only once
// every byte is out, so a failed export never leaves a half-written or lost
// file behind.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The five banner lines: 76 "=", empty, the title between tabs, empty, 76 "=".
QByteArray Txt_Export_Banner();
// One row: the number on one line, the message (unchanged) on the next.
void Append_Txt_Export_Row(QByteArray &out, const QString &number, const QString &message);

class Txt_Export_Writer {
public:
    explicit Txt_Export_Writer(const QString &path);
    // Opens the temporary file and writes the banner; false when it cannot.
    bool open();
    void addRow(const QString &number, const QString &message);
    // Writes what is buffered and renames the file over the target; false on
    // any failed write (the target is then left as it was).
    bool commit();

private:
    bool flushBuffer();
    QSaveFile m_file;
    QByteArray m_buffer;
    bool m_ok = false;
};
