/*
 * Collects output in a buffer, writes it to a temporary file beside the target and renames that
 * file on commit. The first failure clears m_ok for good, which turns later flushes into mere
 * clearing of the buffer, so a caller need only look at the result of commit(). The text functions
 * encode UTF-16 as XML-ready UTF-8, with "_xHHHH_" for characters that XML cannot hold.
 */
#include "EXCEL_XLSX/Xml_Writer.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace xlsxxml {

Xml_Writer::Xml_Writer(const QString &path) : m_path(QFile::encodeName(path))
{
    m_tmp = m_path + ".XXXXXX";
    m_fd = ::mkstemp(m_tmp.data());
    m_ok = m_fd >= 0;
    m_buf.reserve(kFlushAt + 4096);
}

Xml_Writer::~Xml_Writer()
{
    // commit() sets m_fd to -1, so this cleans up only after a writer that was never committed.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_tmp.constData());
    }
}

bool Xml_Writer::commit()
{
    flush();
    // close() can report a write error that came late, so it is checked before the rename replaces
    // an existing file.
    if (m_fd >= 0 && ::close(m_fd) != 0)
        m_ok = false;
    m_fd = -1;
    if (m_ok && ::rename(m_tmp.constData(), m_path.constData()) != 0)
        m_ok = false;
    if (!m_ok)
        ::unlink(m_tmp.constData());
    return m_ok;
}

void Xml_Writer::flush()
{
    // write() may take only part of the data; off marks where the next call goes on.
    size_t off = 0;
    while (m_ok && off < m_buf.size()) {
        const ssize_t w = ::write(m_fd, m_buf.data() + off, m_buf.size() - off);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            m_ok = false;
        else
            off += size_t(w);
    }
    m_buf.clear();
}

namespace {
bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
} // namespace

bool isEscapeAt(QStringView s, qsizetype i)
{
    // An escape fills seven places, i to i + 6, and this length test comes first so that no later
    // test reads past the end.
    return i + 6 < s.size() && s.at(i) == QLatin1Char('_') && s.at(i + 1) == QLatin1Char('x')
        && s.at(i + 6) == QLatin1Char('_') && isHex(s.at(i + 2)) && isHex(s.at(i + 3)) && isHex(s.at(i + 4))
        && isHex(s.at(i + 5));
}

void appendXmlText(std::string &out, const QString &s)
{
    const int n = int(s.size());
    const char16_t *u = reinterpret_cast<const char16_t *>(s.utf16());
    char hex[16];
    for (int i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            // A parser turns a raw carriage return into a line feed, so it goes out as a character
            // reference.
            case '\r': out += "&#13;"; continue;
            case '\t': case '\n': out += char(c); continue;
            case '_':
                // A literal escape is kept literal by escaping its "_".
                out += isEscapeAt(s, i) ? "_x005F_" : "_";
                continue;
            default:
                if (c < 0x20) {
                    // U+0001 becomes "_x0001_", as XML 1.0 does not allow it even as a reference.
                    std::snprintf(hex, sizeof hex, "_x%04X_", unsigned(c));
                    out += hex;
                } else {
                    out += char(c);
                }
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // low half is then skipped.
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            // A surrogate without its partner has no valid UTF-8 form, and XML excludes FFFE and
            // FFFF.
            std::snprintf(hex, sizeof hex, "_x%04X_", unsigned(c));
            out += hex;
            continue;
        }
        if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 gives C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

bool needsPreserve(const QString &s)
{
    if (s.isEmpty())
        return false;
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    // Blanks count only at the ends, line breaks anywhere: "a b" gives false, " a" gives true.
    return blank(s.front()) || blank(s.back()) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace xlsxxml
