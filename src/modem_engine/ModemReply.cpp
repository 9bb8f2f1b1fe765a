#include "modem_engine/ModemReply.h"

#include "core/Text_Functions.h"
#include "modem_engine/PDU.h"

#include <QRegularExpression>

namespace modem_reply {

QStringList Reply_Lines(const QString &reply)
{
    // Cutting at single CR and LF characters leaves empty pieces between the two, which the split
    // skips: "\r\nOK\r\n" gives just "OK".
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    QStringList lines;
    for (const QString &piece : reply.split(breaks, Qt::SkipEmptyParts)) {
        const QString line = piece.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool Is_Error_Line(const QString &line)
{
    // The two coded errors are matched by their beginning because a number or text follows, as in
    // "+CMS ERROR: 500". The others must fill the whole line, so a message that merely mentions
    // ERROR is not a failure.
    return line == QLatin1String("ERROR") || line.startsWith(QLatin1String("+CMS ERROR"))
        || line.startsWith(QLatin1String("+CME ERROR")) || line == QLatin1String("COMMAND NOT SUPPORT")
        || line == QLatin1String("TOO MANY PARAMETERS") || line == QLatin1String("NO CARRIER");
}

bool Has_Error(const QString &reply)
{
    for (const QString &line : Reply_Lines(reply))
        if (Is_Error_Line(line))
            return true;
    return false;
}

bool Has_Final_Result(const QString &reply)
{
    for (const QString &line : Reply_Lines(reply))
        if (line == QLatin1String("OK") || Is_Error_Line(line))
            return true;
    return false;
}

bool Has_Prompt(const QString &reply)
{
    for (const QString &line : Reply_Lines(reply))
        if (line.startsWith(u'>'))
            return true;
    return false;
}

bool Reply_Matches(const QString &reply, const QString &expected)
{
    // The expected text is trimmed like the lines it is compared with, so callers can pass it with
    // its line breaks, as in "\r\nOK\r\n".
    const QString want = Trim_Str(expected);
    if (reply.isEmpty() || want.isEmpty())
        return false;
    const QStringList lines = Reply_Lines(reply);
    bool found = false;
    for (const QString &line : lines) {
        // An error line decides at once, wherever it stands. That is why a match only sets found
        // and the loop goes on to the end.
        if (Is_Error_Line(line))
            return false;
        if (want == QLatin1String(">") ? line.startsWith(u'>') : line == want)
            found = true;
    }
    return found;
}

QString Info_Line(const QString &reply, const QString &prefix)
{
    for (const QString &line : Reply_Lines(reply))
        if (line.startsWith(prefix))
            return line;
    return QString();
}

bool Has_Send_Confirmation(const QString &reply)
{
    return !Info_Line(reply, QStringLiteral("+CMGS:")).isEmpty();
}

// For example, "+CBC: 0,85" followed by OK, with the name "+CBC", becomes ": 0,85" and then
// "0,85", the form Parse_Battery reads. Pass longer names before names they contain: removing
// "+CBC" before "AT+CBC" would leave "AT" behind.
QString Clean_Reply(const QString &reply, const QStringList &names, bool keepQuotes)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList kept;
    for (const QString &line : reply.split(breaks))
        if (line.trimmed() != QLatin1String("OK"))
            kept << line;
    QString v = kept.join(u'\n');
    v.remove(u'?');
    if (!keepQuotes)
        v.remove(u'"');
    v.remove(u'<');
    v.remove(u'>');
    for (const QString &name : names)
        v.remove(name);
    v = Trim_Str(v);
    if (v.startsWith(u':'))
        v = Trim_Str(v.mid(1));
    return v;
}

QString Parse_Model(const QString &cleaned)
{
    const qsizetype p = cleaned.indexOf(QLatin1String("MODEL"));
    if (p < 0)
        return Trim_Str(cleaned);
    // The 6 skips the word and the one character after it, so "MODEL: X1" gives "X1".
    return Trim_Str(cleaned.mid(p + 6));
}

QString Parse_IMEI(const QString &cleaned)
{
    QString v = cleaned;
    if (v.left(4) == QLatin1String("IMEI")) {
        v = Trim_Str(v.mid(4));
        if (v.startsWith(u':'))
            v = v.mid(1);
    }
    return Trim_Str(v);
}

QString Parse_Battery(const QString &cleaned)
{
    const QString s = cleaned.left(1);
    // The level counts only when a comma follows a one-digit state: "0,85" gives "85%", and "1,40"
    // gives "40% ( Charging )".
    const QString level = cleaned.size() > 1 && cleaned.at(1) == u',' ? cleaned.mid(2) : QString();
    if (s == QLatin1String("0"))
        return level + QStringLiteral("%");
    if (s == QLatin1String("1"))
        return level + QStringLiteral("% ( Charging )");
    if (s == QLatin1String("2"))
        return QStringLiteral("Device does not have a battery connected.");
    if (s == QLatin1String("3"))
        return QStringLiteral("Recognized power fault.");
    return level;
}

// Rates the number before the comma: "17,99" is read as 17 and gives "Good (17)". Text that does
// not begin with a digit counts as 0 and so as Low.
QString Parse_Signal(const QString &cleaned)
{
    const qsizetype comma = cleaned.indexOf(u',');
    const QString t = comma < 0 ? cleaned : cleaned.left(comma);
    if (t == QLatin1String("99"))
        return QStringLiteral("Unknown");
    int n = 0;
    for (const QChar c : t) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        // Ends the loop long before n could overflow an int on a long run of digits.
        if (n > 100000)
            break;
    }
    if (n < 9)
        return QStringLiteral("Low (%1)").arg(n);
    if (n <= 14)
        return QStringLiteral("Medium (%1)").arg(n);
    if (n <= 18)
        return QStringLiteral("Good (%1)").arg(n);
    return QStringLiteral("High (%1)").arg(n);
}

// Needs a reply cleaned with keepQuotes, since the name is found by its quotes: 0,0,"Name",2 gives
// Name. Without a pair of quotes the whole text is returned.
QString Parse_Operator(const QString &cleaned)
{
    const qsizetype a = cleaned.indexOf(u'"');
    if (a < 0)
        return cleaned;
    const QString r = cleaned.mid(a + 1);
    const qsizetype b = r.indexOf(u'"');
    return b < 0 ? cleaned : r.left(b);
}

QString Parse_SMSC(const QString &cleaned)
{
    if (cleaned == QLatin1String("COMMAND NOT SUPPORT"))
        return cleaned;
    QString r = cleaned;
    QString num = cleaned;
    const qsizetype a = cleaned.indexOf(u'"');
    if (a >= 0) {
        // r keeps everything after the opening quote, including the address type that is searched
        // for below, while num holds the number alone.
        r = cleaned.mid(a + 1);
        const qsizetype b = r.indexOf(u'"');
        if (b >= 0)
            num = r.left(b);
    }
    // A number without "+" may be hexadecimal, so both readings are tried: "002B0031" read as UCS2
    // gives "+1". A reading that begins with "+" is preferred; without one, only a UCS2 reading
    // that is a valid number replaces the original.
    if (!num.startsWith(u'+')) {
        PDU pdu;
        const QString u = pdu.DecodeUserData_16_bit(num);
        const QString g = pdu.DecodeUserData(num);
        if (u.startsWith(u'+'))
            num = u;
        else if (g.startsWith(u'+'))
            num = g;
        else if (Is_Valid_AT_Number(u))
            num = u;
    }
    static const QRegularExpression international(QStringLiteral(",\\s*145"));
    // Type 145 marks an international number, so "1234567",145 becomes +1234567.
    if (!num.startsWith(u'+') && !num.isEmpty() && international.match(r).hasMatch())
        num.prepend(u'+');
    return num;
}

namespace {
// Looking only behind the prefix keeps digits of an echoed command or other lines out of the
// count. When no line has the prefix, the whole reply is searched.
QString formatDigits(const QString &reply, const QString &prefix)
{
    const QString line = Info_Line(reply, prefix);
    return line.isEmpty() ? reply : line.mid(prefix.size());
}
} // namespace

int Parse_CMGF_Support(const QString &reply)
{
    const QString t = formatDigits(reply, QStringLiteral("+CMGF:"));
    const bool has0 = t.contains(u'0');
    const bool has1 = t.contains(u'1');
    // Only the presence of the digits matters, so "(0,1)" and "(0-1)" both give 3, and "(0)" gives
    // 1.
    return has0 && has1 ? 3 : has0 ? 1 : has1 ? 2 : 0;
}

QString Parse_Selected_CMGF(const QString &reply)
{
    const QString t = formatDigits(reply, QStringLiteral("+CMGF:"));
    const bool has0 = t.contains(u'0');
    const bool has1 = t.contains(u'1');
    return has0 && has1 ? QStringLiteral("2") : has1 ? QStringLiteral("1") : has0 ? QStringLiteral("0") : QString();
}

namespace {
// A character-set name as the modem reports it; a name in UCS2 hexadecimal
// (a modem already in the UCS2 set) is decoded.
QString setName(const QString &name)
{
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{4})+$"));
    // Names shorter than 8 digits are left alone, so decoding needs at least two characters:
    // "00470053004D" becomes "GSM", while "8859-1" fails the pattern because of its hyphen.
    if (name.size() >= 8 && hex.match(name).hasMatch()) {
        PDU pdu;
        return pdu.DecodeUserData_16_bit(name);
    }
    return name;
}
} // namespace

QString Parse_CSCS(const QString &reply)
{
    const QString line = Info_Line(reply, QStringLiteral("+CSCS:"));
    const qsizetype a = line.indexOf(u'"');
    const qsizetype b = a < 0 ? -1 : line.indexOf(u'"', a + 1);
    if (b < 0)
        return QString();
    return setName(line.mid(a + 1, b - a - 1));
}

QStringList Parse_CSCS_Support(const QString &reply)
{
    QString line = Info_Line(reply, QStringLiteral("+CSCS:"));
    if (line.isEmpty())
        line = reply;
    QStringList names;
    qsizetype a = line.indexOf(u'"');
    while (a >= 0) {
        const qsizetype b = line.indexOf(u'"', a + 1);
        if (b < 0)
            break;
        const QString name = setName(line.mid(a + 1, b - a - 1).trimmed());
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        // The search goes on behind the closing quote; starting at it would take the comma between
        // two names for a name.
        a = line.indexOf(u'"', b + 1);
    }
    return names;
}

} // namespace modem_reply
