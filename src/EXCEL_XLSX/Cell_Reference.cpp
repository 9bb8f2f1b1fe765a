/*
 * Converts column letters to numbers and back in a base 26 whose digits run from 1 to 26 with no
 * zero; the parsers stop as soon as the value passes kMaxColumns, so long input cannot overflow.
 */
#include "EXCEL_XLSX/Cell_Reference.h"

namespace xlsxxml {

QString columnName(int n)
{
    QString out;
    // Taking 1 off first lets Z be a digit of its own: 26 gives Z and stops, while 28 gives B,
    // then A in front, so AB. Zero or less gives an empty name.
    while (n > 0) {
        out.prepend(QChar(char16_t('A' + (n - 1) % 26)));
        n = (n - 1) / 26;
    }
    return out;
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
    // Meaningful only when *ok is true; with no letters at all it is -1.
    return int(v) - 1;
}

} // namespace xlsxxml

quint8 Asc_Val(const QString &text) { return text.isEmpty() ? 0 : quint8(text.at(0).unicode() & 0xFF); }

QString Get_Column_Char_Str(const QString &ref)
{
    for (int i = 0; i < ref.size(); ++i)
        if (ref.at(i) >= QLatin1Char('1') && ref.at(i) <= QLatin1Char('9'))
            return ref.left(i);
    return ref;
}

int Get_Col_index(const QString &letters, int base)
{
    // Bijective base 26 over A..Z; -1 for anything else or beyond XFD.
    if (letters.isEmpty())
        return -1;
    long long v = 0;
    for (QChar ch : letters) {
        const int c = Asc_Val(QString(ch.toUpper()));
        if (c < 'A' || c > 'Z')
            return -1;
        v = v * 26 + (c - 64);
        if (v > xlsxxml::kMaxColumns)
            return -1;
    }
    return int(v) - (base - 64);
}
