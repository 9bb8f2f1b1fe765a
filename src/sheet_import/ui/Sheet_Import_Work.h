#pragma once
// What the sheet import dialog and the spreadsheet message wizard do with a
// workbook, off the main thread: load it (unpack, shared strings, formats,
// sheet names), read a sheet's header row and column count, and read its
// rows for an import, keeping only the columns the import uses.
//
// Each step runs on a worker thread of the program's file loaders under the
// dialog's please-wait sheet; its result, and an import's values in batches,
// come back on the main thread, so the window paints and its busy bar moves
// while a sheet of a million rows is read. The worker writes no global:
// Excel_Sheet_Columns and the loaded workbook change on the main thread when
// a step ends. Exit raises the step's stop flag; the reads end at their next
// row. One step runs at a time.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "EXCEL_XLSX/Sheet_Read.h"

class PleaseWait_Modeless;

// The sheets of a loaded workbook, or why there are none.
struct Loaded_Sheets {
    QStringList names;  // workbook order
    QList<bool> hidden; // for each name
    Workbook_Fault fault = Workbook_Fault::None;
};

// What the user is told when a workbook cannot be loaded or a sheet of it
// cannot be read: the file's name and the reason in plain words.
QString Workbook_Fault_Text(const QString &path, Workbook_Fault fault);
// A sheet's entry in the dialogs' sheet lists: its name, marked when hidden.
QString Sheet_List_Entry(const QString &name, bool hidden);
// Whether a header read failed (the sheet cannot be read).
bool Header_Read_Failed(Sheet_Read result);

class Sheet_Import_Work {
public:
    explicit Sheet_Import_Work(PleaseWait_Modeless *sheet);
    ~Sheet_Import_Work();
    Sheet_Import_Work(const Sheet_Import_Work &) = delete;
    Sheet_Import_Work &operator=(const Sheet_Import_Work &) = delete;

    // True while a step runs.
    bool Busy() const { return m_busy; }

    // Unpacks the workbook and makes it the loaded one (Excel_Sheet_Columns
    // 1); done gets its sheets, none (and the fault) when the file holds no
    // sheet that can be read.
    void Load(const QString &path, std::function<void(const Loaded_Sheets &sheets)> done);

    // The header row of sheet k (1-based) of the loaded workbook. When the
    // read tells the sheet's column count, Excel_Sheet_Columns takes it
    // before done runs. A failure is logged; done gets what was read and the
    // read's outcome. The
    // header read parses the whole sheet for its width; the rows it finds are
    // kept (up to Kept_Rows_Bytes) for an import of the same sheet, which then
    // needs no second parse.
    void Read_Header(int sheetNumber, std::function<void(const Sheet_Header &header, Sheet_Read result)> done);

    // Worker thread: turns one row (its cells of the used columns, and its
    // index from 0) into the values the import takes, handed to give() in
    // order; give() answers false once the read must stop.
    using Row_Shape = std::function<void(const SheetRowCells &cells, qsizetype row,
                                         const std::function<bool(QString &&)> &give)>;
    // Reads at most maxRows rows (-1: all) of sheet k, only its `columns`;
    // the values come to `batch` in order, then `done` gets the outcome (a
    // failure is logged) and how many rows the sheet gave.
    void Read_Rows(int sheetNumber, const QList<int> &columns, qsizetype maxRows, Row_Shape shape,
                   std::function<void(const QStringList &values)> batch,
                   std::function<void(Sheet_Read result, qsizetype rows)> done);

    // The running step's stop flag is raised and its later results dropped
    // (the dialog closes or the application exits).
    void Abandon();
    // The kept rows go (the dialog closes).
    void Release();

    static constexpr size_t Kept_Rows_Bytes = size_t(128) << 20;

private:
    struct Step;
    std::shared_ptr<Step> Begin();
    void End(const std::shared_ptr<Step> &step);

    PleaseWait_Modeless *m_sheet;
    std::shared_ptr<Step> m_step;
    // The rows the last header read kept, and the sheet they are of.
    std::shared_ptr<const Sheet_Rows_Cache> m_keptRows;
    int m_keptSheet = 0;
    bool m_busy = false;
    int m_exitWork = 0;
};
