#pragma once
// Reading one sheet of a loaded workbook, on any thread.
//
// A Sheet_Source is taken on the main thread from the workbook loaded last
// (SpreadsheetWriter::Loaded_Sheet_Source): the sheet part's path, the shared
// strings, the number formats and the date system, all held by value. The
// reads below use nothing else (no shared instance, no global), so the import
// dialogs run them on a worker thread while their window stays responsive.
// A raised stop flag ends a read at the next row.
//
// Cells come back as text:
// shared and inline strings as their text, booleans "true"/"false", numbers
// with a date or time format as a date text, other numbers as the General
// format shows them (General_Number_Text).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/Styles.h" // General_Number_Text, Date_Pattern_Of

struct Sheet_Source {
    QString location; // the sheet part in the work folder
    QStringList sharedStrings;
    QStringList styles;                         // numFmtId of each cell format
    QList<QPair<QString, QString>> formatCodes; // custom formats: id, code
    bool date1904 = false;
};

// The rows of one sheet as a header read found them, kept so that an import
// of the same sheet need not parse it again.
struct Sheet_Rows_Cache;

enum class Sheet_Read {
    Read,         // to its end, or to the row limit
    Stopped,      // the stop flag rose, or the row callback said stop
    Malformed,    // the part cannot be read, or is malformed beyond repair; what came before the fault was handed out
    Out_Of_Range, // a cell it cannot place (beyond XFD, a bad shared-string or style index)
};

struct Sheet_Header {
    // At most one row: a title for every column of the sheet, the first row's
    // text where it has one, "Untitled Column k" elsewhere. No row for a
    // sheet without rows.
    SheetRows titles;
    // The sheet's column count: the larger of the dimension and the cells of
    // every row; -1 when the sheet says nothing of it (no dimension and no
    // row read).
    int columns = -1;
    // How many rows the sheet has (its row elements, as a row read hands
    // them out); those before the fault when the part is malformed.
    qsizetype rowCount = 0;
    // The rows, when the read was asked to keep them and they fit (null
    // otherwise, also when a row holds a cell an import would refuse).
    std::shared_ptr<const Sheet_Rows_Cache> rows;
};

// The header row and the column count; walks the whole sheet for its width.
// A malformed part after the first row keeps the header and the width of the
// rows before the fault. With keepRowsUpTo above 0, the rows are kept in
// header.rows while they take at most that many bytes.
Sheet_Read Read_Sheet_Header(const Sheet_Source &source, const std::atomic<int> &stop, Sheet_Header &header,
                             QString *error, size_t keepRowsUpTo = 0);

// Hands every row of the sheet, in sheet order, to `row` as its non-empty
// cells among `columns` (0-based; empty: every column), so a column that is
// not used costs nothing. Rows without such cells are handed over too (an
// empty list), so a caller can count rows. At most maxRows rows are read
// (-1: all). *columnsSeen (may be null) gets 1 + the last column of any cell.
// With `cache` (a header read's rows of the same sheet of the same loaded
// workbook) the part is not parsed again; *columnsSeen then gets the
// sheet's column count.
Sheet_Read Read_Sheet_Rows(const Sheet_Source &source, const QList<int> &columns, qsizetype maxRows,
                           const std::atomic<int> &stop, const std::function<bool(const SheetRowCells &)> &row,
                           int *columnsSeen, QString *error, const Sheet_Rows_Cache *cache = nullptr);
