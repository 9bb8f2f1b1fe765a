#pragma once
// The program's one reader and writer of XLSX workbooks.
//
// Writing: a SheetRows table (row 0 the column titles) becomes a one-sheet
// workbook built from the resource Template.xlsx with its sheet and
// shared-strings parts replaced. Reading: a workbook is unpacked into the work
// folder, then its sheet names, the header row of the chosen sheet and every
// row of that sheet come back as text (shared strings resolved, booleans as
// "true"/"false", date-formatted numbers rendered as dates).
//
// The work folder is "ziptmp" inside a private (0700) folder made afresh for
// each export and each load; header and row reads use the last load's folder.
// An export removes its folder when it ends; a load's stays until
// Release_Data, the next load or export, or the end of the application.
// Everything here runs on the main thread, one operation at a time, but for
// Unpack_Workbook and the reads of Sheet_Read.h, which the import dialogs run
// on a worker thread.
//
// Behind it each part has its module: Worksheet, Shared_Strings, Styles,
// Workbook and Relationships; Workbook_Package (the template, the unpacked
// files, the archive written) and Work_Folder; Xml_Writer (all escaping),
// Xml_Stream and Xml_Tree beneath them.
#include "EXCEL_XLSX/Cell_Reference.h" // the cell-reference helpers

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

// A table of spreadsheet text: rows of cells. As handed to the writer row 0
// holds the column titles and sets the sheet's column count. As read, a row
// holds its cells up to its last non-empty one (read a cell with value(k):
// "" for an empty cell and past the end), so a wide sheet costs no memory per
// row; Excel_Sheet_Columns is the sheet's column count.
using SheetRows = QList<QStringList>;

// One non-empty cell of a row as read: its column (from 0) and its text.
struct SheetCell {
    int column = 0;
    QString text;
};
// The non-empty cells of one row, in column order.
using SheetRowCells = QList<SheetCell>;

// A read that met a cell it cannot place (a column beyond XFD, a bad
// shared-string or style index). The import dialogs catch it, log what() and
// read nothing further.
class SheetRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

struct Sheet_Source;

// Why a load found no sheet to read, in the terms the user is told.
enum class Workbook_Fault {
    None,
    Unreadable,     // the file cannot be opened
    Not_A_Workbook, // no ZIP archive, or one without a workbook part
    Damaged,        // a damaged archive, or a sheet its workbook names is missing
    Too_Large,      // it would unpack past the limits
    Not_Unpacked,   // the work folder could not be written
    No_Sheet,       // a workbook without sheets
};

class SpreadsheetWriter : public QObject {
    Q_OBJECT
public:
    SpreadsheetWriter();
    ~SpreadsheetWriter() override;

    // --- Writer -------------------------------------------------------------
    // Writes `withData` as an XLSX workbook at `path` through a temporary file
    // that then takes the target's name, so a failed export leaves an existing
    // file as it was. `hasTitleRow` has no effect. Returns whether the
    // workbook was written; failures are logged, never shown.
    static bool WriteWorkbook(const QString &path, const SheetRows &withData, bool hasTitleRow = false);
    static bool WriteWorkbook(const QUrl &fileUrl, const SheetRows &withData, bool hasTitleRow = false);

    // The two parts the writer replaces in the template; false when the part
    // could not be written.
    bool WriteWorksheetData(const QString &location);
    bool WriteSharedStringsXML(const QString &location);

    // 1 -> "A", 27 -> "AA", 703 -> "AAA" (bijective base 26).
    static QString ColumnIndexToName(int n);

    // --- Reader -------------------------------------------------------------
    // only_col true: unpacks the workbook into a fresh work folder and loads
    // its shared strings and number formats (Excel_Sheet_Columns = 1); returns
    // data() unchanged. only_col false: every row of sheet Excel_Sheet_Number
    // of the loaded workbook (`path` is not used). May throw SheetRangeError.
    static SheetRows ReadWorkbook(const QString &path, bool only_col);
    // A load in two steps, for the import dialogs: Unpack_Workbook does the
    // work of ReadWorkbook's load (a fresh private work folder, the shared
    // strings, the number formats, the sheet list) on any thread and touches
    // nothing shared; Install_Workbook (main thread) makes the result the
    // loaded workbook, replacing the last one, and gives its sheet names as
    // the unpacking read them (Read_Sheet_Name without a second read). An
    // unpacked workbook dropped without being installed removes its folder.
    struct Unpacked_Workbook;
    static std::shared_ptr<Unpacked_Workbook> Unpack_Workbook(const QString &path);
    static QStringList Install_Workbook(std::shared_ptr<Unpacked_Workbook> workbook);
    // What a read of sheet k (1-based) of the loaded workbook needs, copied,
    // for a read on another thread (Sheet_Read.h). Main thread.
    static Sheet_Source Loaded_Sheet_Source(int sheetNumber);
    // The sheet names of the loaded workbook in workbook order; empty when the
    // workbook part cannot be read.
    static QStringList Read_Sheet_Name();
    // The header row (at most one row) of sheet Excel_Sheet_Number, with a
    // title for every column; sets Excel_Sheet_Columns from the dimension and
    // the cells of every row. May throw SheetRangeError.
    static SheetRows ReadData_only_column();
    // Hands every row of sheet Excel_Sheet_Number of the loaded workbook to
    // `row`, in sheet order, as its non-empty cells; `row` returns false to
    // stop. False when the sheet part cannot be read, or ends in malformed
    // XML (logged; the rows before the fault have been handed out). Raises
    // Excel_Sheet_Columns to the cells present. May throw SheetRangeError.
    static bool Read_Sheet_Rows(const std::function<bool(const SheetRowCells &)> &row);
    // Removes the last load's work folder: the import dialogs call it when
    // they close (and before a load, where it changes nothing).
    static void Release_Data();
    // Removes the work folders that copies of the application left behind
    // when they were killed (theirs: owned by this user, named after a process
    // that no longer runs). Called once at start-up; returns how many went.
    static int Remove_Stale_Work_Folders();
    // Whether the last load found a workbook with at least one sheet (the
    // dialogs stop when it did not).
    static bool Loaded_Workbook_Has_Sheets();
    // Why it did not; None when it did.
    static Workbook_Fault Loaded_Workbook_Fault();
    // For each sheet of the loaded workbook, in workbook order, whether the
    // workbook hides it.
    static QList<bool> Loaded_Sheets_Hidden();

    // Instance steps of the load and the reads.
    void ReadSharedStrings(const QString &location);
    void Read_All_Styles(const QString &location);
    // Every row of the sheet part into data(); a malformed part keeps the
    // rows read before the fault (logged).
    void ReadData(const QString &location);
    bool Read_Sheet_Rows(const QString &location, const std::function<bool(const SheetRowCells &)> &row);
    // The date pattern (Unicode/ICU) for a number-format id, or "" when the
    // format is not a date or time format.
    QString Get_Date_Time_Format_String(int numFmtId);
    // A serial of the loaded workbook's date system (1900, or 1904 where its
    // workbookPr says date1904) rendered with the pattern; the text unchanged
    // when it is no usable serial or the pattern holds no date or time field.
    QString Excel_Xml_Date_To_String(const QString &text, const QString &final_date_format);

    // --- Members (each replaced whole under the instance's lock) -------------
    SheetRows data() const;
    void setData(const SheetRows &value);
    QStringList sharedStrings() const;
    void setSharedStrings(const QStringList &value);
    QString tmpDir() const; // the work folder "…/ziptmp" in use; empty when none
    void setTmpDir(const QString &value);
    QStringList Styles() const;
    void setStyles(const QStringList &value);
    QList<QPair<QString, QString>> Styles_Fmt_Code() const;
    void setStyles_Fmt_Code(const QList<QPair<QString, QString>> &value);

private:
    struct Impl;
    mutable std::mutex m_mutex;
    SheetRows m_data;
    QStringList m_sharedStrings;
    QString m_tmpDir;
    QStringList m_Styles;
    QList<QPair<QString, QString>> m_Styles_Fmt_Code;
    std::unique_ptr<Impl> m_impl;
};

// The one shared instance: null until the first export or load creates it.
extern SpreadsheetWriter *spreadsheet;
