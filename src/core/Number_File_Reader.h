#pragma once
// Reading recipient numbers from TXT, CSV and RTF files, without windows:
// the loader thread of a main window reads, decodes and splits a file here and
// hands the candidates to the window's admission check on the main thread.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// Files larger than this are refused before they are read.
inline constexpr qint64 Number_File_Max_Bytes = 100LL * 1024 * 1024;

// The load failure text of every file reader and of the manual entry.
QString Load_Failure_Text();

enum class Number_File_Kind { Text, Csv, Rtf };

// By the extension, compared upper-cased: "CSV", "RTF", anything else is text.
Number_File_Kind Number_File_Kind_Of(const QString &path);

// Reads the whole file. Refuses (false) what is not a regular file (a folder,
// a FIFO, a device), a file over Number_File_Max_Bytes and a read error.
bool Read_Number_File_Bytes(const QString &path, QByteArray &bytes);

// Decodes a text file: UTF-8, UTF-16 or UTF-32 by a byte-order mark, UTF-8
// otherwise, with replacement characters for invalid bytes. False for an
// empty text and for binary data (NUL bytes without a UTF-16/32 mark).
bool Decode_Number_File_Text(const QByteArray &bytes, QString &text);

// Reads and decodes a file by its kind (RTF as its plain text); false on any
// load failure (unreadable, refused, not text, RTF that does not parse, empty).
// *unreadable tells a file whose bytes could not be read (or were refused)
// from one that was read but holds no text.
bool Read_Number_File_Text(const QString &path, QString &text, Number_File_Kind &kind, bool *unreadable = nullptr);

// Calls `piece` for every line (text, RTF) or field (CSV) of the text, in
// order, without copying the text.
void For_Each_Number_Piece(const QString &text, Number_File_Kind kind, const std::function<void(QStringView)> &piece);

// Text lines: ends at CR LF, CR or LF.
QStringList Split_Text_Lines(const QString &text);

// CSV: records end at CR LF, CR or LF outside quotes; fields are separated by
// commas; a double-quoted field may hold commas, line breaks and doubled
// quotes (RFC 4180). A line without a comma is one field. Returns every field
// of every record, in file order.
QStringList Split_Csv_Fields(const QString &text);

// Removes every "\", "{" and "}" (left-overs of markup around numbers).
QString Remove_Markup_Chars(const QString &text);

// Reads a file into the candidates that go to the admission check, in file
// order: for text and RTF one cleaned line each, for CSV one field each
// (markup characters removed); candidates that clean to nothing are left out,
// as the admission check would not count them. False on any load failure
// (unreadable, refused, not text, RTF that does not parse, empty text).
bool Read_Number_File_Candidates(const QString &path, QStringList &candidates);

enum class Number_File_Read { Read, No_Text, Unreadable };

// Calls each() with every candidate of the file, as Read_Number_File_Candidates
// finds them, until it answers false. Unreadable: the bytes could not be read
// or were refused; No_Text: they hold no text (empty, binary, RTF that does
// not parse).
Number_File_Read For_Each_Number_Candidate(const QString &path, const std::function<bool(QString &&)> &each);

// What a read of admissible numbers went through: the candidates, and those
// of them the admission check let through.
struct Number_File_Counts {
    int readable = 0;
    int admitted = 0;
};

// The read loop of every file load of numbers: each candidate that passes the
// admission check goes to keep(), in file order, until it answers false;
// *counts (when given) tells what was read up to there.
Number_File_Read Read_Admissible_Numbers(const QString &path, const std::function<bool(QString &&)> &keep,
                                         Number_File_Counts *counts = nullptr);

// The import summary shown when an import added nothing.
QString Import_Summary_Text(int totalReadable, int valid, int skipped, int excluded);
