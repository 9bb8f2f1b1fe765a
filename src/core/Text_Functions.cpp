#include "core/Text_Functions.h"

#include "platform/Log.h"

#include <QChar>
#include <QVarLengthArray>

namespace {

bool isWhiteOrLineBreak(char32_t c)
{
    if (c < 0x80) // the common case, without a table look-up
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    const auto cat = QChar::category(c);
    return cat == QChar::Separator_Space || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

bool isControlOrFormat(char32_t c)
{
    if (c < 0x80)
        return c < 0x20 || c == 0x7F;
    const auto cat = QChar::category(c);
    return cat == QChar::Other_Control || cat == QChar::Other_Format;
}

// Code point starting at index i, and its width in units.
char32_t codePointAt(QStringView s, qsizetype i, int &width)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    width = 1;
    return c.unicode();
}

// Code point ending just before index end, and its width in units.
char32_t codePointBefore(QStringView s, qsizetype end, int &width)
{
    const QChar c = s.at(end - 1);
    if (c.isLowSurrogate() && end - 2 >= 0 && s.at(end - 2).isHighSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(s.at(end - 2), c);
    }
    width = 1;
    return c.unicode();
}

template <typename Pred>
QStringView trimBy(QStringView s, Pred pred)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    int w = 0;
    while (begin < end && pred(codePointAt(s, begin, w)))
        begin += w;
    while (end > begin && pred(codePointBefore(s, end, w)))
        end -= w;
    return s.mid(begin, end - begin);
}

} // namespace

QString Trim_Str(const QString &text)
{
    if (text.isNull())
        return QString();
    const QStringView t = Trim_Str_View(text);
    if (t.size() == text.size())
        return text; // nothing trimmed: the same text, shared
    if (t.isEmpty())
        return QStringLiteral("");
    return t.toString();
}

QStringView Trim_Str_View(QStringView text)
{
    return trimBy(trimBy(text, isWhiteOrLineBreak), isControlOrFormat);
}

bool Find_Str(const QString &text, const QString &part)
{
    if (text.isNull() || part.isEmpty())
        return false;
    return text.contains(part, Qt::CaseSensitive);
}

bool Find_Str_Case_Insensitive(const QString &text, const QString &part)
{
    if (text.isNull() || part.isEmpty())
        return false;
    return text.contains(part, Qt::CaseInsensitive);
}

QString Replace_char_in_string(const QString &text, const QString &what, const QString &by)
{
    if (text.isNull() || what.isEmpty())
        return text;
    QString out = text;
    return out.replace(what, by, Qt::CaseSensitive);
}

QString Replace_char_in_string_Case_Insensitive(const QString &text, const QString &what, const QString &by)
{
    if (text.isNull() || what.isEmpty())
        return text;
    QString out = text;
    return out.replace(what, by, Qt::CaseInsensitive);
}

QString Left_Str_substringToIndex(const QString &text, int n)
{
    if (text.isNull())
        return QStringLiteral("");
    if (n < 0)
        n = 0;
    return n >= text.size() ? text : text.left(n);
}

QString Right_Str_substringFromIndex(const QString &text, int n)
{
    if (text.isNull())
        return QStringLiteral("");
    if (n < 0)
        n = 0;
    return n >= text.size() ? text : text.right(n);
}

QString Read_Str_FromIndex(const QString &text, int n)
{
    if (text.isNull() || n < 0 || n >= text.size())
        return QStringLiteral("");
    return text.mid(n);
}

QString Read_Str_Upto_Index(const QString &text, int n)
{
    if (text.isNull() || n < 0 || n > text.size())
        return QStringLiteral("");
    return text.left(n);
}

QString MakeUpper(const QString &text)
{
    const QString t = Trim_Str(text);
    if (t.isEmpty())
        return QStringLiteral("");
    return Trim_Str(t.toUpper());
}

QString MakeLower(const QString &text)
{
    const QString t = Trim_Str(text);
    if (t.isEmpty())
        return QStringLiteral("");
    return Trim_Str(t.toLower());
}

QString Replace_Char_For_Valid_Number(const QString &text)
{
    if (text.isNull())
        return QString();
    // Built at its exact size: a list of a million numbers keeps these texts.
    QVarLengthArray<QChar, 64> kept;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'-': case u' ': case u'(': case u')':
        case u'.': case u',': case u'[': case u']':
            break;
        default:
            kept.append(c);
        }
    }
    return Trim_Str(QString(kept.constData(), kept.size()));
}

QString Replace_Sent_Item_and_Template_New_Line_with_Seprator(const QString &text)
{
    return Replace_char_in_string(text, QStringLiteral("\n"), QLatin1String(Record_Line_Break_Token));
}

QString Replace_Sent_Item_and_Template_Seprator_With_New_Line(const QString &text)
{
    return Replace_char_in_string(text, QLatin1String(Record_Line_Break_Token), QStringLiteral("\n"));
}

QString Cap_Str_To_Length(const QString &text, int n)
{
    if (n < 0)
        n = 0;
    if (text.size() <= n)
        return text;
    qsizetype cut = n;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut);
}

void Show_NSLog_Message(const QString &text)
{
    const QString line = Trim_Str(QStringLiteral("NSLOG : ") + text);
    if (line.size() > 7)
        platform::Log::write(line);
}
