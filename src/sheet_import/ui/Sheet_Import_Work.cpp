#include "sheet_import/ui/Sheet_Import_Work.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "core/Batch_Load.h"

#include <QFileInfo>

#include <utility>

QString Workbook_Fault_Text(const QString &path, Workbook_Fault fault)
{
    QString reason;
    switch (fault) {
    case Workbook_Fault::None:
    case Workbook_Fault::Damaged: reason = QStringLiteral("it is damaged."); break;
    case Workbook_Fault::Unreadable: reason = QStringLiteral("it cannot be opened (it is missing, or you may not read it)."); break;
    case Workbook_Fault::Not_A_Workbook: reason = QStringLiteral("it is not an Excel workbook (.xlsx)."); break;
    case Workbook_Fault::Too_Large: reason = QStringLiteral("it is too large to be unpacked safely."); break;
    case Workbook_Fault::Not_Unpacked:
        reason = QStringLiteral("it could not be unpacked on this computer (the temporary folder is full or cannot be written).");
        break;
    case Workbook_Fault::No_Sheet: reason = QStringLiteral("it holds no sheet."); break;
    }
    return QStringLiteral("The file \"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), reason);
}

QString Sheet_List_Entry(const QString &name, bool hidden)
{
    return hidden ? name + QStringLiteral(" (hidden)") : name;
}

bool Header_Read_Failed(Sheet_Read result) { return result == Sheet_Read::Malformed || result == Sheet_Read::Out_Of_Range; }

// One step: its stop flag (read by the worker) and whether its results still
// count (main thread only).
struct Sheet_Import_Work::Step {
    std::atomic<int> stop{0};
    bool abandoned = false;
};

Sheet_Import_Work::Sheet_Import_Work(PleaseWait_Modeless *sheet) : m_sheet(sheet)
{
    m_exitWork = Register_Exit_Work(
        QStringLiteral("spreadsheet reading"),
        [this] {
            if (m_step)
                m_step->stop = 1;
        },
        [this] { return !m_busy; });
}

Sheet_Import_Work::~Sheet_Import_Work()
{
    Unregister_Exit_Work(m_exitWork);
    Abandon();
}

std::shared_ptr<Sheet_Import_Work::Step> Sheet_Import_Work::Begin()
{
    Abandon();
    m_step = std::make_shared<Step>();
    m_busy = true;
    if (m_sheet)
        m_sheet->Begin_Sheet();
    return m_step;
}

void Sheet_Import_Work::End(const std::shared_ptr<Step> &step)
{
    if (step != m_step)
        return;
    m_step.reset();
    m_busy = false;
    if (m_sheet)
        m_sheet->End_Sheet();
}

void Sheet_Import_Work::Abandon()
{
    if (!m_step)
        return;
    m_step->stop = 1;
    m_step->abandoned = true;
    End(m_step);
}

void Sheet_Import_Work::Release()
{
    m_keptRows.reset();
    m_keptSheet = 0;
}

void Sheet_Import_Work::Load(const QString &path, std::function<void(const Loaded_Sheets &sheets)> done)
{
    Release();
    auto step = Begin();
    // Dropped without being installed (the step abandoned), it removes its
    // folder; that happens on the main thread with the loader's last step.
    auto unpacked = std::make_shared<std::shared_ptr<SpreadsheetWriter::Unpacked_Workbook>>();
    Batch_Load load;
    load.read = [path, unpacked](const std::function<bool(QString &&)> &) {
        *unpacked = SpreadsheetWriter::Unpack_Workbook(path);
        return 1;
    };
    load.done = [this, step, unpacked, done = std::move(done)](int) {
        if (step->abandoned)
            return;
        Loaded_Sheets sheets;
        sheets.names = SpreadsheetWriter::Install_Workbook(std::move(*unpacked));
        sheets.hidden = SpreadsheetWriter::Loaded_Sheets_Hidden();
        sheets.fault = SpreadsheetWriter::Loaded_Workbook_Fault();
        if (sheets.fault != Workbook_Fault::None) {
            sheets.names.clear();
            sheets.hidden.clear();
        }
        End(step);
        done(sheets);
    };
    Start_Batch_Load(std::move(load));
}

void Sheet_Import_Work::Read_Header(int sheetNumber, std::function<void(const Sheet_Header &header, Sheet_Read result)> done)
{
    Release();
    auto step = Begin();
    struct Outcome {
        Sheet_Header header;
        Sheet_Read result = Sheet_Read::Malformed;
        QString error;
    };
    auto out = std::make_shared<Outcome>();
    Batch_Load load;
    load.read = [source = SpreadsheetWriter::Loaded_Sheet_Source(sheetNumber), step,
                 out](const std::function<bool(QString &&)> &) {
        out->result = Read_Sheet_Header(source, step->stop, out->header, &out->error, Kept_Rows_Bytes);
        return 1;
    };
    load.done = [this, step, out, sheetNumber, done = std::move(done)](int) {
        if (step->abandoned)
            return;
        m_keptRows = std::move(out->header.rows);
        m_keptSheet = m_keptRows ? sheetNumber : 0;
        if (out->result == Sheet_Read::Malformed || out->result == Sheet_Read::Out_Of_Range)
            Show_NSLog_Message(QStringLiteral("Error: %1").arg(out->error));
        // A cell the header row cannot place, or a stop, tells nothing.
        if (out->result == Sheet_Read::Out_Of_Range || out->result == Sheet_Read::Stopped)
            out->header = Sheet_Header();
        if (out->header.columns >= 0)
            Excel_Sheet_Columns = out->header.columns;
        End(step);
        done(out->header, out->result);
    };
    Start_Batch_Load(std::move(load));
}

void Sheet_Import_Work::Read_Rows(int sheetNumber, const QList<int> &columns, qsizetype maxRows, Row_Shape shape,
                                  std::function<void(const QStringList &values)> batch,
                                  std::function<void(Sheet_Read result, qsizetype rows)> done)
{
    auto step = Begin();
    auto error = std::make_shared<QString>();
    // The rows handed to `shape`: written by the worker, read when it has ended.
    auto rows = std::make_shared<qsizetype>(0);
    // The header read's rows of this sheet, when it kept them.
    std::shared_ptr<const Sheet_Rows_Cache> kept = m_keptSheet == sheetNumber ? m_keptRows : nullptr;
    Batch_Load load;
    load.read = [source = SpreadsheetWriter::Loaded_Sheet_Source(sheetNumber), columns, maxRows, kept,
                 shape = std::move(shape), step, error, rows](const std::function<bool(QString &&)> &keep) {
        qsizetype &index = *rows;
        const Sheet_Read r = Read_Sheet_Rows(
            source, columns, maxRows, step->stop,
            [&](const SheetRowCells &cells) {
                bool going = true;
                shape(cells, index++, [&](QString &&value) {
                    going = going && keep(std::move(value));
                    return going;
                });
                return going;
            },
            nullptr, error.get(), kept.get());
        // 0 is what the loader gives for an exception.
        return int(r) + 1;
    };
    load.batch = [step, batch = std::move(batch)](const QStringList &values) {
        if (!step->abandoned)
            batch(values);
    };
    load.done = [this, step, error, rows, done = std::move(done)](int code) {
        if (step->abandoned)
            return;
        const Sheet_Read result = code <= 0 ? Sheet_Read::Malformed : Sheet_Read(code - 1);
        if (result == Sheet_Read::Malformed || result == Sheet_Read::Out_Of_Range)
            Show_NSLog_Message(QStringLiteral("Error: %1").arg(error->isEmpty() ? QStringLiteral("the sheet could not be read") : *error));
        End(step);
        done(result, *rows);
    };
    Start_Batch_Load(std::move(load));
}
