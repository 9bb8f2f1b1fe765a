#pragma once
// The export frame's widget-free half: which rows an export keeps, the text
// and HTML pieces (each UTF-16 LE with its own byte-order mark), the workbook
// table, the file name and the replacing write.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class Export_Kind { Sent_Items_Modem, Sent_Items_Android, Run_Statuses, Templates, Exclusion_Numbers };

// One exported row; the fields an export does not show stay empty.
struct Export_Row {
    QString Number;
    QString Message;
    QString Date;
    QString Status;
    QString Current_Status;
};

// The rows of an export, read one at a time while it runs (main thread), so a
// list of a million rows is not copied whole first.
struct Export_Source {
    qsizetype count = 0;
    std::function<Export_Row(qsizetype)> row;
    static Export_Source Of(QList<Export_Row> rows);
};

// "Message sent successfully." and "Message sent to device." count as sent.
bool Is_Sent_Status(const QString &status);
// Status_EXPORT_MODE: 0 every row, 1 sent rows, 2 the others, 3 none.
bool Export_Filter_Keeps(int filterMode, const QString &status);

QString Export_Banner_Line(); // 76 "="
QString Export_Text_Head(Export_Kind kind);
QString Export_Text_Row(Export_Kind kind, const Export_Row &row);
// &, <, > and " escaped.
QString Html_Escape(const QString &value);
QString Export_Html_Head(Export_Kind kind);
QString Export_Html_Row(Export_Kind kind, const Export_Row &row);

// FF FE followed by the text as UTF-16 little-endian.
QByteArray Export_Piece(const QString &text);
// The whole file of a text (format 0) or HTML (format 1) export. The
// exclusion numbers have only a text form, UTF-8 without a byte-order mark.
QByteArray Build_Export_Bytes(Export_Kind kind, int format, const QList<Export_Row> &rows);
// The text export of exclusion numbers: the banner, then one number a line.
QByteArray Build_Exclusion_Export_Bytes(const QStringList &numbers);
// The column titles of a workbook export (its row 0).
QStringList Export_Table_Titles(Export_Kind kind);
// Writes the bytes through a temporary file renamed over the target, so an
// old file is replaced, never deleted first. False when writing failed.
bool Write_Export_File(const QString &path, const QByteArray &bytes);
// Writes the text (0) or HTML (1) export of the rows the filter keeps, piece
// by piece, through a temporary file renamed over the target, so an old file
// is replaced, never deleted first. False when writing failed.
bool Write_Export_Pieces(const QString &path, Export_Kind kind, int format, const Export_Source &rows, int filterMode);
// Row 0 the titles, then one row of cells per exported row.
QList<QStringList> Build_Export_Table(Export_Kind kind, const QList<Export_Row> &rows);
QList<QStringList> Build_Export_Table(Export_Kind kind, const Export_Source &rows, int filterMode);

// "txt", "html" or "xlsx" for SENT_EXPORT_MODE 0, 1, 2.
QString Export_File_Type(int format);
// The path with the type appended unless its extension already is the type
// (compared lower-cased).
QString Export_Path_With_Type(const QString &path, const QString &type);
