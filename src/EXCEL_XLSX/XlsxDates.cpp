/*
 * Turns spreadsheet number-format codes into ICU date patterns and renders serial numbers with
 * them. codeToPattern cuts the code into tokens, settles which "m" runs are minutes by looking at
 * their neighbours, and writes the tokens out as a pattern. Renderer::toText takes such a pattern,
 * rounds the serial to the precision it shows, splits it into days and time of day, and formats
 * that with a cached formatter. Elapsed hours, minutes and seconds travel through all of this as
 * private-use characters, replaced by numbers at the very end. The date system and the formatter
 * cache are state of the Renderer, so setDate1904 has to come before the toText calls it should
 * affect.
 */
#include "EXCEL_XLSX/XlsxDates.h"

#include <QHash>
#include <QVector>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <limits>

namespace xlsxdates {
namespace {

// Private-use markers for elapsed time, filled in by Renderer::toText.
constexpr char16_t kElapsedHours = 0xE000;
constexpr char16_t kElapsedMinutes = 0xE001;
constexpr char16_t kElapsedSeconds = 0xE002;

enum class Kind { Literal, Year, Day, MonthOrMinute, Hour, Second, Fraction, AmPm, Elapsed };

// For letter fields `count` is the length of the run ("mmm" is 3), for Fraction the number of
// zeros. `minute` has a meaning for MonthOrMinute alone and is set once all tokens are known.
struct Token {
    Kind kind;
    int count = 0;
    QString text;  // literal text, or the elapsed marker
    bool minute = false;
};

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'y': case 'd': case 'm': case 'h': case 's':
        return true;
    default:
        return false;
    }
}

// Walks the code with two flags, so that a ";" inside quotes or brackets does not end the section:
// `d "a;b";@` gives `d "a;b"`. A code without a free ";" comes back whole.
QString firstSection(const QString &code)
{
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (bracket) {
            if (c == QLatin1Char(']'))
                bracket = false;
        } else if (c == QLatin1Char('\\')) {
            // Steps over the escaped character, so "\;" does not end the section and an escaped
            // quote does not open a quoted run.
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char(';')) {
            return code.left(i);
        }
    }
    return code;
}

// Merges with a literal just before it. Written separately, the quoted runs 'a' and 'b' would
// stand side by side as 'a''b', which ICU reads as a, an apostrophe and b.
void addLiteral(QVector<Token> &tokens, const QString &text)
{
    if (!tokens.isEmpty() && tokens.last().kind == Kind::Literal)
        tokens.last().text += text;
    else
        tokens.append(Token{Kind::Literal, 0, text, false});
}

// ICU reserves ASCII letters for fields and the apostrophe for quoting, so text holding either is
// quoted as a whole and its apostrophes doubled: o'clock becomes 'o''clock'. Blanks, digits, ":"
// and "/" pass as they are.
QString quoteLiteral(const QString &text)
{
    bool needsQuotes = false;
    for (QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || c == QLatin1Char('\''))
            needsQuotes = true;
    if (!needsQuotes)
        return text;
    QString out = QStringLiteral("'");
    for (QChar c : text) {
        if (c == QLatin1Char('\''))
            out += QStringLiteral("''");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

} // namespace

QString builtinDateCode(int id)
{
    switch (id) {
    case 14: return QStringLiteral("dd-mm-yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("dd-mm-yyyy h:mm");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    default: return QString();
    }
}

QString codeToPattern(const QString &fullCode)
{
    const QString code = firstSection(fullCode);
    if (code.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return QString();
    QVector<Token> tokens;
    bool ampm = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            const int end = code.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the rest of the code is literal text, and the loop ends
            // there.
            const int stop = end < 0 ? code.size() : end;
            addLiteral(tokens, code.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < code.size())
                addLiteral(tokens, code.mid(++i, 1));
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            const int stop = end < 0 ? code.size() : end;
            const QString inner = code.mid(i + 1, stop - i - 1).toLower();
            // True for one letter repeated, so [h] and [hh] give the same marker, while a colour
            // such as [Red] matches none of the cases below and is dropped.
            const bool allOf = !inner.isEmpty() && inner.count(inner.at(0)) == inner.size();
            if (allOf && inner.at(0) == QLatin1Char('h'))
                tokens.append(Token{Kind::Elapsed, 0, QString(QChar(kElapsedHours)), false});
            else if (allOf && inner.at(0) == QLatin1Char('m'))
                tokens.append(Token{Kind::Elapsed, 0, QString(QChar(kElapsedMinutes)), false});
            else if (allOf && inner.at(0) == QLatin1Char('s'))
                tokens.append(Token{Kind::Elapsed, 0, QString(QChar(kElapsedSeconds)), false});
            i = stop; // locale, colour and condition modifiers show nothing
        } else if (c == QLatin1Char('_')) {
            // "_" asks for a gap as wide as the character after it; a single blank stands in, and
            // that character is skipped.
            addLiteral(tokens, QStringLiteral(" "));
            ++i;
        } else if (c == QLatin1Char('*')) {
            // "*" repeats the next character to fill the cell. Text has no cell width, so both are
            // dropped.
            ++i;
        } else if (c == QLatin1Char('@')) {
            // the text placeholder shows nothing for a number
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Tested before the date letters, since the "M" of "AM/PM" would otherwise become a
            // month. The step of 4 plus the loop's own increment passes all five characters.
            tokens.append(Token{Kind::AmPm, 1, QString(), false});
            ampm = true;
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            tokens.append(Token{Kind::AmPm, 1, QString(), false});
            ampm = true;
            i += 2;
        } else if (isDateLetter(c)) {
            const QChar lower = c.toLower();
            int n = 1;
            // Case is ignored within a run, so "Mm" is one field of length 2.
            while (i + n < code.size() && code.at(i + n).toLower() == lower)
                ++n;
            Kind k = Kind::Year;
            switch (lower.unicode()) {
            case 'y': k = Kind::Year; break;
            case 'd': k = Kind::Day; break;
            case 'm': k = Kind::MonthOrMinute; break;
            case 'h': k = Kind::Hour; break;
            default: k = Kind::Second; break;
            }
            tokens.append(Token{k, n, QString(), false});
            i += n - 1;
        } else if (c == QLatin1Char('.') && i + 1 < code.size() && code.at(i + 1) == QLatin1Char('0')
                   && !tokens.isEmpty() && (tokens.last().kind == Kind::Second || tokens.last().kind == Kind::Elapsed)) {
            // Zeros after "." count as a fraction only directly behind a seconds or elapsed field:
            // "ss.00" gives a literal "." and a Fraction of 2. Elsewhere ".0" is plain text.
            int n = 0;
            while (i + 1 + n < code.size() && code.at(i + 1 + n) == QLatin1Char('0'))
                ++n;
            addLiteral(tokens, QStringLiteral("."));
            tokens.append(Token{Kind::Fraction, n, QString(), false});
            i += n;
        } else {
            addLiteral(tokens, QString(c));
        }
    }

    // "m" next to an hour (before it) or a second (after it) is minutes.
    bool any = false;
    for (int t = 0; t < tokens.size(); ++t) {
        Token &tok = tokens[t];
        if (tok.kind == Kind::Literal)
            continue;
        any = true;
        if (tok.kind != Kind::MonthOrMinute)
            continue;
        // The neighbours are the nearest tokens that are not literals, so separators do not
        // matter. In "dd/mm/yyyy h:mm" the first "mm" lies between a day and a year and stays a
        // month; the second follows an hour and becomes minutes.
        int p = t - 1;
        while (p >= 0 && tokens[p].kind == Kind::Literal)
            --p;
        int n = t + 1;
        while (n < tokens.size() && tokens[n].kind == Kind::Literal)
            ++n;
        const bool afterHour = p >= 0 && (tokens[p].kind == Kind::Hour
                                          || (tokens[p].kind == Kind::Elapsed && tokens[p].text == QChar(kElapsedHours)));
        const bool beforeSecond = n < tokens.size() && (tokens[n].kind == Kind::Second
                                                        || (tokens[n].kind == Kind::Elapsed && tokens[n].text == QChar(kElapsedSeconds)));
        tok.minute = afterHour || beforeSecond;
    }
    // A code of literals alone, such as "0.00", is not a date format.
    if (!any)
        return QString();

    QString out;
    for (const Token &tok : tokens) {
        switch (tok.kind) {
        case Kind::Literal: out += quoteLiteral(tok.text); break;
        case Kind::Year: out += tok.count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case Kind::Day:
            out += tok.count == 1 ? QStringLiteral("d")
                 : tok.count == 2 ? QStringLiteral("dd")
                 : tok.count == 3 ? QStringLiteral("EEE")
                                  : QStringLiteral("EEEE");
            break;
        case Kind::MonthOrMinute:
            // In ICU patterns small "m" is minutes and capital "M" is months. Five is the longest
            // month form written, the narrow name; longer runs are cut to it.
            if (tok.minute)
                out += tok.count == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            else
                out += QString(qMin(tok.count, 5), QLatin1Char('M'));
            break;
        case Kind::Hour:
            out += QString(qMin(tok.count, 2), ampm ? QLatin1Char('h') : QLatin1Char('H'));
            break;
        case Kind::Second: out += tok.count == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        // Capped at three digits because toText carries the time in milliseconds.
        case Kind::Fraction: out += QString(qMin(tok.count, 3), QLatin1Char('S')); break;
        case Kind::AmPm: out += QLatin1Char('a'); break;
        case Kind::Elapsed: out += tok.text; break;
        }
    }
    // Drops outer blanks, such as the one left by a trailing "_)" that pads for a bracket.
    return out.trimmed();
}

// The letters tested are those codeToPattern writes. A doubled apostrophe flips `quoted` twice and
// so changes nothing. Elapsed markers have to be unquoted to count, so toText asks before it wraps
// them in quotes.
bool patternHasFields(const QString &pattern)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QChar(kElapsedHours) || c == QChar(kElapsedMinutes) || c == QChar(kElapsedSeconds))
            return true;
        switch (c.unicode()) {
        case 'y': case 'M': case 'd': case 'E': case 'H': case 'h': case 'm': case 's': case 'S': case 'a':
            return true;
        default:
            break;
        }
    }
    return false;
}

struct Renderer::Impl {
    // Keyed by the pattern as ICU gets it, elapsed markers already quoted. These formatters and
    // `julian` belong to the locale in `localeName`.
    QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
    std::unique_ptr<icu::GregorianCalendar> julian; // for the 1900-02-29 that the 1900 system counts
    QString localeName;
    bool date1904 = false;

    // Returns a formatter the cache owns, or null when ICU rejects the pattern. The pointer holds
    // until the cache is next emptied: by clear(), by a changed default locale, or by a new
    // pattern when kMaxFormats are held. With 64 held, the 65th pattern drops them all and starts
    // again with one.
    icu::SimpleDateFormat *format(const QString &pattern)
    {
        const QString current = QString::fromLatin1(icu::Locale::getDefault().getName());
        if (current != localeName) {
            formats.clear();
            julian.reset();
            localeName = current;
        }
        auto it = formats.find(pattern);
        if (it != formats.end())
            return it->get();
        // A workbook may hold many patterns; keep the cache small.
        if (formats.size() >= kMaxFormats)
            formats.clear();
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString upat(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
        auto fmt = std::make_shared<icu::SimpleDateFormat>(upat, icu::Locale::getDefault(), status);
        if (U_FAILURE(status))
            return nullptr;
        // The calendar takes ownership of the zone it is given, and ICU owns the shared GMT
        // object, hence the clone.
        auto *cal = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), icu::Locale::getDefault(), status);
        if (U_FAILURE(status)) {
            delete cal;
            return nullptr;
        }
        cal->setGregorianChange(-std::numeric_limits<double>::max(), status); // proleptic Gregorian
        // From here the formatter owns the calendar, so only the failure path above deletes it.
        fmt->adoptCalendar(cal);
        // Stored after all steps succeeded, so a rejected pattern is not cached and is tried anew
        // next time.
        formats.insert(pattern, fmt);
        return fmt.get();
    }
};

namespace {
// Digits of a second the pattern shows ("S" fields outside quotes), at most 3.
int fractionDigits(const QString &pattern)
{
    bool quoted = false;
    int n = 0;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('S'))
            ++n;
    }
    // The result indexes the four entries of kScale in toText, so it must stay within 0 to 3.
    return qMin(n, 3);
}

// An elapsed marker's place in the rendered text: a private-use character
// that ICU copies through as a quoted literal.
const QString kElapsedLiteral[3] = {QStringLiteral("'\uE000'"), QStringLiteral("'\uE001'"),
                                    QStringLiteral("'\uE002'")};
} // namespace

Renderer::Renderer() : d(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Renderer::~Renderer() = default;
void Renderer::clear() { d->formats.clear(); }
void Renderer::setDate1904(bool on) { d->date1904 = on; }
bool Renderer::date1904() const { return d->date1904; }
int Renderer::cachedFormats() const { return int(d->formats.size()); }

QString Renderer::toText(const QString &serialText, const QString &patternIn)
{
    // A pattern of text alone leaves the number as it is. An empty pattern goes on, and a default
    // is chosen below.
    if (!patternIn.isEmpty() && !patternHasFields(patternIn))
        return serialText;
    bool ok = false;
    const double v = serialText.trimmed().toDouble(&ok); // C locale: '.' always
    if (!ok || !std::isfinite(v) || v < 0 || v >= 2147483648.0)
        return serialText;
    // The time of day in the units the pattern shows, rounded halves away
    // from zero; a time that rounds up to midnight is the next day.
    static constexpr qint64 kScale[4] = {1, 10, 100, 1000};
    const qint64 perSecond = kScale[fractionDigits(patternIn)];
    const qint64 perDay = 86400 * perSecond;
    qint64 days = qint64(std::floor(v));
    // Rounding comes before the split into fields, so that a carry reaches all of them. Serial
    // 1.999999 in whole seconds is day 1 and 86399.9136, rounded to 86400, which is a full day: it
    // becomes day 2 at 00:00:00.
    qint64 units = std::llround((v - double(days)) * double(perDay));
    if (units >= perDay) {
        ++days;
        units -= perDay;
    }
    const qint64 secs = units / perSecond;
    // With one fraction digit, 216005 tenths are 21600 seconds and 5 tenths, and 5 * 100 gives 500
    // milliseconds.
    const qint64 millis = (units % perSecond) * (1000 / perSecond);
    QString pattern = patternIn;
    // Default by content, after rounding: 0.5 shows a time, 45000 a date, 45000.5 both.
    if (pattern.isEmpty())
        pattern = days == 0 ? QStringLiteral("hh:mm:ss a")
                : secs == 0 ? QStringLiteral("dd-MM-yyyy")
                            : QStringLiteral("dd-MM-yyyy hh:mm:ss a");

    // Elapsed fields: the pattern keeps a fixed literal in their place, so
    // one formatter serves every value; the counts go in afterwards.
    const QChar markers[3] = {QChar(kElapsedHours), QChar(kElapsedMinutes), QChar(kElapsedSeconds)};
    const qint64 totalSecs = days * 86400 + secs;
    // Each count is the whole span in its unit, not a remainder. Serial 1.5 is 129600 seconds,
    // thus 36 hours, 2160 minutes; with "[h]:mm" it shows 36:00, the minutes coming from the time
    // of day.
    const qint64 elapsed[3] = {totalSecs / 3600, totalSecs / 60, totalSecs};
    bool anyElapsed = false;
    for (int k = 0; k < 3; ++k)
        if (pattern.contains(markers[k])) {
            pattern.replace(markers[k], kElapsedLiteral[k]);
            anyElapsed = true;
        }
    icu::SimpleDateFormat *fmt = d->format(pattern);
    if (!fmt)
        return serialText;
    icu::UnicodeString out;
    const int h = int(secs / 3600), m = int(secs / 60 % 60), s = int(secs % 60);
    if (!d->date1904 && days == 60) {
        // 1900-02-29 exists only in the 1900 system; the Julian calendar has it.
        UErrorCode status = U_ZERO_ERROR;
        // Built on first use and kept until the locale changes. With the changeover put at the
        // largest date, all dates count as Julian, where 1900 is a leap year.
        if (!d->julian) {
            d->julian = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), icu::Locale::getDefault(), status);
            d->julian->setGregorianChange(std::numeric_limits<double>::max(), status);
        }
        // Fields left from an earlier call would mix with the new ones.
        d->julian->clear();
        d->julian->set(1900, UCAL_FEBRUARY, 29, h, m, s);
        d->julian->set(UCAL_MILLISECOND, int(millis));
        icu::FieldPosition pos;
        fmt->format(*d->julian, out, pos);
    } else {
        // 1900 system: serial 1 is 1900-01-01; from 61 on, days count from
        // 1899-12-30 (25569 days before 1970). 1904 system: days count from
        // 1904-01-01 (24107 days before 1970).
        const qint64 fromEpoch = d->date1904 ? days - 24107 : (days < 60 ? days + 1 : days) - 25569;
        // UDate is milliseconds since 1970. In the 1900 system serial 1 gives 2 - 25569 = -25567,
        // which is 1900-01-01; 59 gives 1900-02-28 and 61 gives 1900-03-01, with 60 taken by the
        // branch above.
        const UDate when = double(fromEpoch) * 86400000.0 + double(secs) * 1000.0 + double(millis);
        fmt->format(when, out);
    }
    QString text(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
    // Done after formatting, so the counts can grow past any field width. QString::number writes
    // plain digits whatever the locale.
    if (anyElapsed)
        for (int k = 0; k < 3; ++k)
            text.replace(markers[k], QString::number(elapsed[k]));
    return text;
}

} // namespace xlsxdates
