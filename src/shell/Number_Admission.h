#pragma once
// The admission rule for recipient numbers, without windows.
#include <QString>

// 1 when the number is INVALID, 0 when valid: trimmed, 1 to 20 units, only
// digits, "+" and "-" ("," too with test_flag), and at least one digit.
int Check_Ph_Number_Rule(const QString &number, bool test_flag);
// The "+" rule: a "+" may only stand first.
bool Plus_Only_First(const QString &cleaned);

