#include "core/Recipient_List_Export.h"

namespace {
constexpr qsizetype kFlushAt = 1 << 20;
}

QByteArray Txt_Export_Banner()
{
    const QByteArray rule(76, '=');
    return rule + "\n\n\t\t\t[ Ombrix - Contact List ]\t\t\t\n\n" + rule + "\n";
}

void Append_Txt_Export_Row(QByteArray &out, const QString &number, const QString &message)
{
    out.append(number.toUtf8());
    out.append('\n');
    out.append(message.toUtf8());
    out.append('\n');
}

Txt_Export_Writer::Txt_Export_Writer(const QString &path) : m_file(path) {}

bool Txt_Export_Writer::open()
{
    m_ok = m_file.open(QIODevice::WriteOnly);
    if (m_ok)
        m_buffer = Txt_Export_Banner();
    return m_ok;
}

void Txt_Export_Writer::addRow(const QString &number, const QString &message)
{
    if (!m_ok)
        return;
    Append_Txt_Export_Row(m_buffer, number, message);
    if (m_buffer.size() >= kFlushAt)
        m_ok = flushBuffer();
}

bool Txt_Export_Writer::flushBuffer()
{
    const bool ok = m_file.write(m_buffer) == m_buffer.size();
    m_buffer.clear();
    return ok;
}

bool Txt_Export_Writer::commit()
{
    if (!m_ok || !flushBuffer()) {
        m_file.cancelWriting();
        m_file.commit();
        return false;
    }
    return m_file.commit();
}
