#pragma once
// The modem test report: the port details and each test case with its last
// status, as a text file of UTF-16 pieces, each piece little-endian with its
// own byte-order mark.
#include <QByteArray>
#include <QList>
#include <QString>

#include "modem_devices/Test_Cases.h"

// One piece: FF FE, then the text as UTF-16 little-endian.
QByteArray Utf16_Piece(const QString &text);
// The whole report: the details piece, then one piece per case row.
QByteArray Test_Report_Bytes(const QString &details, const QList<TestCaseRow> &rows);
// The path with ".txt" appended unless its extension already is "txt" (any case).
QString Report_Path_With_Extension(const QString &path);
// Writes the report at the path, replacing an existing file only once the new
// one is complete. False when the file could not be written.
bool Write_Test_Report(const QString &path, const QString &details, const QList<TestCaseRow> &rows);
