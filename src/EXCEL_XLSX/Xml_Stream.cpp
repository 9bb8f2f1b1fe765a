#include "EXCEL_XLSX/Xml_Stream.h"

#include "shell/Text_Functions.h"

#include <QByteArray>
#include <QStringView>
#include <climits>

namespace xlsxxml {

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
        if (s.at(i) == QLatin1Char('_') && i + 6 < s.size() && s.at(i + 1) == QLatin1Char('x') && s.at(i + 6) == QLatin1Char('_')) {
            auto hex = [](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
            };
            bool ok = hex(s.at(i + 2)) && hex(s.at(i + 3)) && hex(s.at(i + 4)) && hex(s.at(i + 5));
            const uint code = ok ? QStringView(s).mid(i + 2, 4).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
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

int columnFromRef(const char *ref, size_t n, bool *ok)
{
    // Letters before the first digit; A..XFD.
    size_t i = 0;
    long long v = 0;
    while (i < n) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        v = v * 26 + (c - 'A' + 1);
        if (v > kMaxColumns)
            break;
        ++i;
    }
    *ok = i > 0 && v >= 1 && v <= kMaxColumns && (i == n || (ref[i] >= '0' && ref[i] <= '9'));
    return int(v) - 1;
}

void logRepaired(const QString &path, int line)
{
    // The line only: the fault's own text may quote the part's content.
    Show_NSLog_Message(QStringLiteral("Malformed XML repaired in %1 (first fault at line %2)").arg(path).arg(line));
}

} // namespace xlsxxml
