#pragma once
// Cell references: column letters to numbers and back, and the limits of a
// sheet.
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace xlsxxml {

inline constexpr int kMaxColumns = 16384; // A to XFD
inline constexpr int kMaxRows = 1048576;  // the rows a sheet can hold

// 1 -> "A", 27 -> "AA", 703 -> "AAA" (bijective base 26).
QString columnName(int n);

// The 0-based column of a cell reference's letters (A..XFD, any case); *ok
// false for anything else.
int columnFromRef(const char *ref, size_t n, bool *ok);

} // namespace xlsxxml

quint8 Asc_Val(const QString &text);                 // first character's code, cut to 8 bits
QString Get_Column_Char_Str(const QString &ref);     // "AB12" -> "AB"
int Get_Col_index(const QString &letters, int base); // base 65: A 0, AA 26; base 64: A 1, AA 27
