#pragma once
// Pure text functions shared by every window, worker and the modem engine.
// Every length and index counts UTF-16 code units. A null QString stands for
// an absent text.
#include <QString>

// The line-break token of the sent-items and templates files.
inline constexpr const char *Record_Line_Break_Token = "|AP*|DX/";

QString Trim_Str(const QString &text);
// Trim_Str without a copy: the part of the text it would keep.
QStringView Trim_Str_View(QStringView text);
bool Find_Str(const QString &text, const QString &part);
bool Find_Str_Case_Insensitive(const QString &text, const QString &part);
QString Replace_char_in_string(const QString &text, const QString &what, const QString &by);
QString Replace_char_in_string_Case_Insensitive(const QString &text, const QString &what, const QString &by);
QString Left_Str_substringToIndex(const QString &text, int n);
QString Right_Str_substringFromIndex(const QString &text, int n);
QString Read_Str_FromIndex(const QString &text, int n);
QString Read_Str_Upto_Index(const QString &text, int n);
QString MakeUpper(const QString &text);
QString MakeLower(const QString &text);
QString Replace_Char_For_Valid_Number(const QString &text);
QString Replace_Sent_Item_and_Template_New_Line_with_Seprator(const QString &text);
QString Replace_Sent_Item_and_Template_Seprator_With_New_Line(const QString &text);

// The first `n` units of the text, one fewer when the cut would split a
// surrogate pair: every length cap goes through it.
QString Cap_Str_To_Length(const QString &text, int n);

// One diagnostic line "NSLOG : <text>", trimmed; nothing for a blank text.
void Show_NSLog_Message(const QString &text);
