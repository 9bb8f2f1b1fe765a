#include "EXCEL_XLSX/Xml_Stream.h"

#include "EXCEL_XLSX/Xml_Writer.h"

#include "core/Text_Functions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringView>
#include <climits>

namespace {

// The parser's process-wide state is set up once, on the main thread, as the
// application object is made: the parts are parsed on workers, and the
// parser's lazy set-up is not meant to run on one of several threads.
void initParser() { xmlInitParser(); }
Q_COREAPP_STARTUP_FUNCTION(initParser)

} // namespace

namespace xlsxxml {

// Text without digits gives 0.
int intValue(const char *p, size_t n)
{
    size_t i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r'))
        ++i;
    bool neg = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        neg = p[i++] == '-';
    long long v = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        v = v * 10 + (p[i++] - '0');
        // Holding the value at 2^32 keeps a long run of digits from overflowing, yet leaves it
        // outside the int range, so the clamps below still catch it with either sign.
        if (v > (1LL << 32))
            v = 1LL << 32;
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}
int intValue(const std::string &s) { return intValue(s.data(), s.size()); }
int intValue(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return intValue(b.constData(), size_t(b.size()));
}

QString decodeEscapes(const QString &s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (isEscapeAt(s, i)) {
            out += QChar(char16_t(QStringView(s).mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
            continue;
        }
        out += s.at(i);
    }
    return out;
}

QString textOf(const std::string &utf8)
{
    const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return utf8.find("_x") == std::string::npos ? s : decodeEscapes(s);
}

void logRepaired(const QString &path, int line)
{
    // The line only: the fault's own text may quote the part's content.
    Show_NSLog_Message(QStringLiteral("Malformed XML repaired in %1 (first fault at line %2)").arg(path).arg(line));
}

} // namespace xlsxxml
