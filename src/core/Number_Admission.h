#pragma once
// The admission rule for recipient and exclusion numbers, without windows.
#include <QString>

// 1 when the number is INVALID, 0 when valid: trimmed, 1 to 20 units, only
// digits, "+" and "-" ("," too with test_flag), and at least one digit.
int Check_Ph_Number_Rule(const QString &number, bool test_flag);
// The "+" rule: a "+" may only stand first.
bool Plus_Only_First(const QString &cleaned);

// The cleaning every number gets on its way in: for values read from files
// and sheets, "\", "{" and "}" go first; then Replace_Char_For_Valid_Number.
QString Clean_Number_Candidate(const QString &text, bool imported);
// True when a cleaned number may enter a list: the validity rule (with at
// least one digit) and "+" only first.
bool Is_Admissible_Number(const QString &cleaned);

// The counters of the last import (TOT_PROC, TOT, SKPD, EXLD) back to 0
// before a list takes rows, and their summary when it has.
void Reset_Import_Counts();
QString Import_Counts_Summary();
