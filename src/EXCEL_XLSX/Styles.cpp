/*
 * Reads a workbook's styles part into two plain lists, and turns number cells' text and
 * number-format ids into what a reader of the sheet needs. readStylesPart fills the lists: one
 * format id per cell format, and the id and code pairs that Date_Pattern_Of later searches.
 * General_Number_Text works on text alone and hands over to Round_Decimal_Digits only when the
 * value does not fit a double. Nothing here keeps state between calls.
 */
#include "EXCEL_XLSX/Styles.h"

#include "EXCEL_XLSX/XlsxDates.h"
#include "EXCEL_XLSX/Xml_Stream.h"
#include "EXCEL_XLSX/Xml_Tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

using xlsxxml::attrLocal;
using xlsxxml::forEachElementLocal;
using xlsxxml::intValue;

namespace xlsxparts {

void readStylesPart(const QString &location, QStringList &styles, QList<QPair<QString, QString>> &codes)
{
    styles.clear();
    codes.clear();
    pugi::xml_document doc;
    if (!xlsxxml::loadSmallPart(location, doc, nullptr))
        return;
    const pugi::xml_node root = doc.document_element();
    forEachElementLocal(root, "cellXfs", [&](pugi::xml_node xfs) {
        // The position in styles is the position of the element under cellXfs, so each element
        // child must add exactly one entry, even without a numFmtId. Skipping one would shift the
        // formats after it.
        for (pugi::xml_node xf = xfs.first_child(); xf; xf = xf.next_sibling())
            if (xf.type() == pugi::node_element) {
                const pugi::xml_attribute id = attrLocal(xf, "numFmtId");
                styles << (id ? QString::fromUtf8(id.value()) : QStringLiteral("0")); // absent means General
            }
    });
    forEachElementLocal(root, "numFmts", [&](pugi::xml_node fmts) {
        for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
            if (f.type() == pugi::node_element)
                codes << qMakePair(QString::fromUtf8(attrLocal(f, "numFmtId").value()),
                                   QString::fromUtf8(attrLocal(f, "formatCode").value()));
    });
}

} // namespace xlsxparts

namespace {

// A decimal text whose value lies beyond the double range, rounded to 15
// significant digits from its own digits and written as "%.15G" writes a
// double: plain digits for exponents from -4 to 14, E notation elsewhere.
QString Round_Decimal_Digits(const char *p, const char *end)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::string all; // the digits of the integer part and the fraction
    long long integerDigits = 0;
    bool fraction = false;
    for (; p < end; ++p) {
        if (*p == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            break;
        all += *p;
        if (!fraction)
            ++integerDigits;
    }
    long long exponent = 0; // of the first significant digit
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        // The cap keeps a very long exponent from overflowing the long long, while staying far
        // outside the plain-digit range.
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000000000LL);
        if (negativeExponent)
            exponent = -exponent;
    }
    const size_t first = all.find_first_not_of('0');
    // No significant digit means zero, whatever the exponent, and the sign is dropped.
    if (first == std::string::npos)
        return QStringLiteral("0");
    std::string digits = all.substr(first);
    // Moves the exponent to the first non-zero digit: "123.45E400" has 3 integer digits and no
    // leading zero, giving 402; "0.00012E-400" has 1 integer digit and 4 leading zeros, giving
    // -404.
    exponent += integerDigits - 1 - static_cast<long long>(first);
    if (digits.size() > 15) {
        // The sixteenth digit alone decides, so a half rounds away from zero.
        const bool up = digits[15] >= '5';
        digits.resize(15);
        if (up) {
            int i = 14;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            // The carry ran through all fifteen nines, leaving only zeros: a leading 1 goes in,
            // the length stays 15 and the exponent grows by one.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[size_t(i)];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else {
            // Digits before the decimal point: "12" with exponent 4 is padded to "12000", while
            // "12345" with exponent 1 is split into "12.345".
            const size_t whole = size_t(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        char e[32];
        std::snprintf(e, sizeof e, "E%c%02lld", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += e;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace

QString General_Number_Text(const QString &stored)
{
    // Only a plain number text is rewritten; anything else is kept whole.
    if (stored.isEmpty() || stored.size() > 64)
        return stored;
    // The 64-character limit above guarantees the fit; no terminator is needed, since the parsing
    // works on a pointer range.
    char buf[72];
    qsizetype n = 0;
    for (QChar c : stored) {
        const char16_t u = c.unicode();
        if (u > 0x7F)
            return stored;
        buf[n++] = char(u);
    }
    const char *begin = buf, *end = buf + n;
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    // std::from_chars accepts a minus sign but no leading plus.
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    // Beyond the double range: rounded from the digits as written.
    if (r.ec == std::errc::result_out_of_range && r.ptr == end)
        return Round_Decimal_Digits(begin, end);
    // Text left over after the number, as in "12abc", keeps the whole text unchanged; the finite
    // check does the same for "inf" and "nan", which from_chars accepts.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
        return stored;
    // Also catches negative zero, which the format below would print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // %.15G: 15 significant digits, plain digits up to 10^15, E notation
    // beyond (as 1E+20) and for small fractions.
    char out[40];
    std::snprintf(out, sizeof out, "%.15G", value);
    return QString::fromLatin1(out);
}

QString Date_Pattern_Of(int numFmtId, const QList<QPair<QString, QString>> &formatCodes)
{
    QString code;
    // Kept apart from the code itself, so that a custom entry with an empty code yields no pattern
    // instead of falling back to the built-in one. The first entry with the id wins, and it
    // overrides a built-in format of the same id.
    bool custom = false;
    for (const auto &pair : formatCodes) {
        if (intValue(pair.first) == numFmtId) {
            code = pair.second;
            custom = true;
            break;
        }
    }
    if (!custom)
        code = xlsxdates::builtinDateCode(numFmtId);
    if (code.isEmpty())
        return QString();
    return xlsxdates::codeToPattern(code);
}
