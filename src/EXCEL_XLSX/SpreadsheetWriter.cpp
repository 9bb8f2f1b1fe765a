/*
 * Exports a table of texts to an xlsx package and loads an existing one for reading, mostly
 * through one shared instance reached by static methods. An export writes the sheet part first,
 * then the shared strings that part collected, then packs the private work folder into the target
 * file. A load has two steps: Unpack_Workbook fills a holder of its own, and Install_Workbook
 * moves that into the shared instance. Sheet reads then take their input as a Sheet_Source copied
 * from the instance. Export and load share the one work folder and path, so starting either lets
 * go of the workbook loaded before.
 */
#include "EXCEL_XLSX/SpreadsheetWriter.h"

#include "EXCEL_XLSX/Relationships.h"
#include "EXCEL_XLSX/Shared_Strings.h"
#include "EXCEL_XLSX/Sheet_Read.h"
#include "EXCEL_XLSX/Styles.h"
#include "EXCEL_XLSX/Work_Folder.h"
#include "EXCEL_XLSX/Workbook.h"
#include "EXCEL_XLSX/Workbook_Package.h"
#include "EXCEL_XLSX/Worksheet.h"
#include "EXCEL_XLSX/XlsxDates.h"
#include "core/Globals.h"
#include "core/Text_Functions.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <functional>
#include <utility>

// Null until sharedInstance() first creates it. The static queries test it and answer with an
// empty result or a fault instead of creating an instance.
SpreadsheetWriter *spreadsheet = nullptr;

using xlsxparts::partPath;
using xlsxparts::Sheet_List;

// ================================================================ instance state

struct SpreadsheetWriter::Impl {
    Work_Folder folder;
    // Keyed by the cleaned, lower-case part name; the value is the name under which the part lies
    // in the work folder.
    xlsxparts::Package_Files files;
    QString workbookPart;
    QStringList sheetParts;  // relative names, in workbook order
    QList<bool> sheetHidden; // whether each is hidden
    bool workbookReadable = false;
    Workbook_Fault unpackFault = Workbook_Fault::None;
    // Tells an empty sheetParts that was read from one not read yet, so a workbook without sheets
    // is not read again at each query.
    bool sheetsResolved = false;
    xlsxdates::Renderer renderer;
    // Set by WriteWorksheetData and used by WriteSharedStringsXML. It counts cells, not distinct
    // texts.
    qint64 sharedStringCells = 0; // text cells of the sheet being written

    // The unpacked part of sheet k (1-based) of the loaded workbook, found
    // through the workbook's relationships.
    QString sheetLocation(const QString &work, int k)
    {
        // Without a work folder the path would start at the root of the file system, so an empty
        // one is returned.
        if (work.isEmpty())
            return QString();
        // Fills sheetParts through the shared instance, so it has to run before the lookup below.
        if (!sheetsResolved)
            Read_Sheet_Name();
        // value() gives an empty string for a number outside the list, zero included. The usual
        // part name then stands in: k = 3 gives xl/worksheets/sheet3.xml.
        QString rel = sheetParts.value(k - 1);
        if (rel.isEmpty())
            rel = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        // Part names are matched without regard to case. A relationship naming
        // xl/Worksheets/Sheet1.xml is looked up as xl/worksheets/sheet1.xml, and the stored
        // spelling goes into the path, which matters on a case-sensitive file system. A part that
        // is not listed keeps the name it was asked for.
        auto it = files.find(QDir::cleanPath(rel).toLower());
        return work + QLatin1Char('/') + (it == files.end() ? rel : it.value());
    }
    // What a read of the sheet part at `location` needs of the loaded
    // workbook, copied for a read on any thread.
    Sheet_Source sourceAt(const SpreadsheetWriter &w, const QString &location) const
    {
        // The Qt lists are implicitly shared: these copies cost little, and a later change in the
        // instance detaches them, so a running read keeps what it was given.
        Sheet_Source source;
        source.location = location;
        source.sharedStrings = w.sharedStrings();
        source.styles = w.Styles();
        source.formatCodes = w.Styles_Fmt_Code();
        // The renderer is where the instance keeps the date system; there is no separate field for
        // it.
        source.date1904 = renderer.date1904();
        return source;
    }
    // Lets the loaded workbook go: its work folder and all that was read of it.
    void forgetWorkbook()
    {
        folder.remove();
        files.clear();
        workbookPart.clear();
        sheetParts.clear();
        sheetHidden.clear();
        unpackFault = Workbook_Fault::None;
        // The next query that needs the sheet list reads it anew.
        sheetsResolved = false;
        renderer.setDate1904(false);
    }
    // Replaces the work folder with a fresh, private one; "" when that fails.
    QString freshWorkFolder()
    {
        // The old folder goes first, so at most one work folder belongs to the instance.
        forgetWorkbook();
        return folder.make();
    }
};

namespace {
// Runs as a post routine when the application object is destroyed. The pointer is reset so that
// the static queries afterwards see no workbook instead of a deleted one.
void deleteSharedInstance()
{
    delete spreadsheet;
    spreadsheet = nullptr;
}

// Creation takes no lock, unlike the accessors at the end of the file, so the first call must not
// run on two threads at once.
SpreadsheetWriter *sharedInstance()
{
    if (!spreadsheet) {
        spreadsheet = new SpreadsheetWriter();
        if (QCoreApplication::instance())
            qAddPostRoutine(deleteSharedInstance);
    }
    return spreadsheet;
}

// Whether a part was written; logged when it was not.
bool partWritten(bool written, const QString &location)
{
    if (!written)
        Show_NSLog_Message(QStringLiteral("Error when writing file %1").arg(location));
    return written;
}

// The shared strings at `location`; a malformed part keeps the strings
// before the fault (logged).
QStringList sharedStringsAt(const QString &location)
{
    QStringList strings;
    QString error;
    if (!xlsxparts::readSharedStringsPart(location, &strings, &error))
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
    return strings;
}

// Reads that need no stop: the main-thread entry points run to the end.
const std::atomic<int> kNoStop{0};
} // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete Impl,
// which only this source file has.
SpreadsheetWriter::SpreadsheetWriter() : m_impl(std::make_unique<Impl>()) {}
SpreadsheetWriter::~SpreadsheetWriter() = default;

// ================================================================ writer

QString SpreadsheetWriter::ColumnIndexToName(int n) { return xlsxxml::columnName(n); }

bool SpreadsheetWriter::WriteWorksheetData(const QString &location)
{
    // Every distinct text once; a cell names its index.
    xlsxparts::Shared_String_Index index;
    qint64 textCells = 0;
    // The index grows while the cells are written, so its list is complete only after this call.
    // The strings must keep that order, since the cells already written refer to them by position.
    const bool written = xlsxparts::writeWorksheetPart(location, data(), index, &textCells);
    setSharedStrings(index.strings());
    m_impl->sharedStringCells = textCells;
    return partWritten(written, location);
}

// Must follow WriteWorksheetData, which sets both the strings and the count. Cells with the texts
// a, b, a give two strings and a count of 3.
bool SpreadsheetWriter::WriteSharedStringsXML(const QString &location)
{
    return partWritten(xlsxparts::writeSharedStringsPart(location, sharedStrings(), m_impl->sharedStringCells), location);
}

bool SpreadsheetWriter::WriteWorkbook(const QUrl &fileUrl, const SheetRows &withData, bool hasTitleRow)
{
    if (!fileUrl.isLocalFile()) {
        Show_NSLog_Message(QStringLiteral("Not a local file: %1").arg(fileUrl.toString()));
        return false;
    }
    return WriteWorkbook(fileUrl.toLocalFile(), withData, hasTitleRow);
}

bool SpreadsheetWriter::WriteWorkbook(const QString &path, const SheetRows &withData, bool)
{
    SpreadsheetWriter *self = sharedInstance();
    self->setData(withData);
    // The first row alone decides whether the table has columns: an empty first row refuses the
    // export even when later rows hold text.
    if (path.isEmpty() || withData.isEmpty() || withData.first().isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Nothing to export to %1").arg(path));
        return false;
    }
    // Spreadsheet programs drop what lies beyond a sheet's limits without a
    // word: such a table is refused, not written short.
    qsizetype widest = 0;
    // Rows may differ in length, so each one is measured.
    for (const QStringList &row : withData)
        widest = qMax(widest, row.size());
    if (withData.size() > xlsxxml::kMaxRows || widest > xlsxxml::kMaxColumns) {
        Show_NSLog_Message(QStringLiteral("A sheet holds at most %1 rows and %2 columns; the table has %3 rows and %4 columns: %5")
                               .arg(xlsxxml::kMaxRows).arg(xlsxxml::kMaxColumns).arg(withData.size()).arg(widest).arg(path));
        // Lets the refused table go instead of holding it until the next export.
        self->setData({});
        return false;
    }
    // This also forgets a workbook loaded for reading: after an export it has to be loaded again
    // before its sheets can be read.
    const QString work = self->m_impl->freshWorkFolder();
    self->setTmpDir(work);
    // The package holds the numbers and messages in clear text: it goes as
    // soon as the export has ended, whatever its outcome.
    struct EndOfExport {
        // Its destructor runs at every return below, so an early failure needs no cleanup of its
        // own. It has to be declared before the first of those returns.
        SpreadsheetWriter *self;
        ~EndOfExport()
        {
            self->m_impl->folder.remove();
            self->setTmpDir(QString());
        }
    } endOfExport{self};
    // The outer folder is made before the one inside it; the first failure skips the rest.
    if (work.isEmpty() || !Work_Folder::makePrivateSubfolder(work + QStringLiteral("/xl"))
        || !Work_Folder::makePrivateSubfolder(work + QStringLiteral("/xl/worksheets"))) {
        Show_NSLog_Message(QStringLiteral("Cannot create the work folder %1").arg(work));
        return false;
    }
    QString error;
    if (!xlsxparts::unpackTemplate(work, &error)) {
        // Without the template the package would lack its workbook part.
        Show_NSLog_Message(error);
        return false;
    }
    // The order is fixed: the strings part is made from what writing the sheet collected. A failed
    // sheet skips the strings.
    if (!self->WriteWorksheetData(work + QStringLiteral("/xl/worksheets/sheet1.xml"))
        || !self->WriteSharedStringsXML(work + QStringLiteral("/xl/sharedStrings.xml")))
        return false;
    // Both parts are on disk by now, so the packing no longer needs the table in memory and the
    // callback can empty it.
    const bool written = xlsxparts::writePackage(work, path, [self] {
        // Nothing reads the exported table or its strings again; a million-row
        // export should not stay in memory until the next one.
        self->setData({});
        self->setSharedStrings({});
    }, &error);
    if (!written)
        Show_NSLog_Message(error);
    return written;
}

// ================================================================ reader

struct SpreadsheetWriter::Unpacked_Workbook {
    Work_Folder folder; // removed with everything in it unless installed
    QString work;       // the "ziptmp" folder inside it
    xlsxparts::Package_Files files;
    QString workbookPart;
    QStringList sharedStrings;
    QStringList styles;
    QList<QPair<QString, QString>> formatCodes;
    Sheet_List sheets;
    Workbook_Fault fault = Workbook_Fault::None; // an unpack that failed
};

// Works on a holder of its own and leaves the shared instance as it was until Install_Workbook
// takes the result. The result is never null; a failed unpack is told by its fault field.
std::shared_ptr<SpreadsheetWriter::Unpacked_Workbook> SpreadsheetWriter::Unpack_Workbook(const QString &path)
{
    auto wb = std::make_shared<Unpacked_Workbook>();
    wb->work = wb->folder.make();
    if (wb->work.isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Cannot create the work folder"));
        wb->fault = Workbook_Fault::Not_Unpacked;
        return wb;
    }
    const ZipArchive::UnpackResult r = xlsxparts::unpackWorkbook(path, wb->work, &wb->files);
    if (!r.ok) {
        // Nothing of a refused archive is read.
        Show_NSLog_Message(r.error);
        switch (r.fault) {
        case ZipArchive::Fault::Unreadable: wb->fault = Workbook_Fault::Unreadable; break;
        case ZipArchive::Fault::Not_An_Archive: wb->fault = Workbook_Fault::Not_A_Workbook; break;
        case ZipArchive::Fault::Too_Large: wb->fault = Workbook_Fault::Too_Large; break;
        case ZipArchive::Fault::Local: wb->fault = Workbook_Fault::Not_Unpacked; break;
        // An unpack that failed without naming a fault counts as damaged. Left as None, it would
        // look like a success to Loaded_Workbook_Fault.
        case ZipArchive::Fault::None:
        case ZipArchive::Fault::Damaged: wb->fault = Workbook_Fault::Damaged; break;
        }
        return wb;
    }
    wb->workbookPart = xlsxparts::workbookPartOf(wb->work, wb->files);
    // The strings and styles are found through the workbook part's own relationships, so that part
    // has to be known first. Where no relationship names them, the usual part names are tried.
    const xlsxparts::Relationships rels = xlsxparts::readRels(wb->work, wb->files, wb->workbookPart);
    QString sst = xlsxparts::relOfType(rels, "/sharedStrings");
    if (sst.isEmpty())
        sst = QStringLiteral("xl/sharedStrings.xml");
    QString styles = xlsxparts::relOfType(rels, "/styles");
    if (styles.isEmpty())
        styles = QStringLiteral("xl/styles.xml");
    wb->sharedStrings = sharedStringsAt(partPath(wb->work, wb->files, sst));
    xlsxparts::readStylesPart(partPath(wb->work, wb->files, styles), wb->styles, wb->formatCodes);
    wb->sheets = xlsxparts::readSheetList(wb->work, wb->files, wb->workbookPart);
    return wb;
}

// Uses up the holder: its contents are moved out, so the caller should not read it afterwards. A
// null holder installs an empty workbook, which Loaded_Workbook_Fault reports as Not_Unpacked
// because the work path is empty.
QStringList SpreadsheetWriter::Install_Workbook(std::shared_ptr<Unpacked_Workbook> wb)
{
    SpreadsheetWriter *self = sharedInstance();
    Impl &d = *self->m_impl;
    // Read_Sheet_Rows only ever raises this count, so the width of the workbook before must not
    // carry over.
    Excel_Sheet_Columns = 1;
    if (!wb)
        wb = std::make_shared<Unpacked_Workbook>();
    // Every field of the workbook held before is replaced (its folder removed).
    d.folder = std::move(wb->folder);
    d.files = std::move(wb->files);
    d.workbookPart = std::move(wb->workbookPart);
    d.sheetParts = wb->sheets.parts;
    d.sheetHidden = wb->sheets.hidden;
    d.workbookReadable = wb->sheets.readable;
    d.unpackFault = wb->fault;
    // Holds for a failed unpack too: its empty sheet list is final and is not looked for again.
    d.sheetsResolved = true;
    d.renderer.setDate1904(wb->sheets.date1904);
    self->setTmpDir(wb->work);
    self->setSharedStrings(wb->sharedStrings);
    self->setStyles(wb->styles);
    self->setStyles_Fmt_Code(wb->formatCodes);
    return std::move(wb->sheets.names);
}

// Meant to be called twice: with only_col true it loads the workbook at path and returns whatever
// table the instance already holds; with false it ignores path and reads sheet Excel_Sheet_Number
// of the loaded workbook.
SheetRows SpreadsheetWriter::ReadWorkbook(const QString &path, bool only_col)
{
    SpreadsheetWriter *self = sharedInstance();
    if (only_col)
        Install_Workbook(Unpack_Workbook(path));
    else
        self->ReadData(self->m_impl->sheetLocation(self->tmpDir(), Excel_Sheet_Number));
    return self->data();
}

void SpreadsheetWriter::ReadSharedStrings(const QString &location) { setSharedStrings(sharedStringsAt(location)); }

void SpreadsheetWriter::Read_All_Styles(const QString &location)
{
    QStringList styles;
    QList<QPair<QString, QString>> codes;
    xlsxparts::readStylesPart(location, styles, codes);
    setStyles(styles);
    setStyles_Fmt_Code(codes);
}

// Reads the list again on every call and refreshes the sheet fields and the date system along with
// the names.
QStringList SpreadsheetWriter::Read_Sheet_Name()
{
    if (!spreadsheet)
        return {};
    Impl &d = *spreadsheet->m_impl;
    const Sheet_List list = xlsxparts::readSheetList(spreadsheet->tmpDir(), d.files, d.workbookPart);
    d.sheetParts = list.parts;
    d.sheetHidden = list.hidden;
    d.workbookReadable = list.readable;
    d.sheetsResolved = true;
    d.renderer.setDate1904(list.date1904);
    return list.names;
}

bool SpreadsheetWriter::Loaded_Workbook_Has_Sheets()
{
    if (!spreadsheet || spreadsheet->tmpDir().isEmpty())
        return false;
    Impl &d = *spreadsheet->m_impl;
    if (!d.sheetsResolved)
        Read_Sheet_Name();
    // A listed sheet is not enough: the first one's part must also be among the unpacked files.
    return !d.sheetParts.isEmpty() && !partPath(spreadsheet->tmpDir(), d.files, d.sheetParts.first()).isEmpty();
}

// The checks go from the earliest failure to the latest, and the first that applies is the answer.
// A recorded unpack fault comes before the path test because a refused archive may still have a
// work folder.
Workbook_Fault SpreadsheetWriter::Loaded_Workbook_Fault()
{
    if (!spreadsheet)
        return Workbook_Fault::Not_Unpacked;
    Impl &d = *spreadsheet->m_impl;
    if (d.unpackFault != Workbook_Fault::None)
        return d.unpackFault;
    if (spreadsheet->tmpDir().isEmpty())
        return Workbook_Fault::Not_Unpacked;
    if (Loaded_Workbook_Has_Sheets())
        return Workbook_Fault::None;
    if (partPath(spreadsheet->tmpDir(), d.files, d.workbookPart).isEmpty())
        return Workbook_Fault::Not_A_Workbook;
    // A readable list without entries means No_Sheet. An unreadable list, or a first sheet whose
    // part is absent, means Damaged.
    return d.workbookReadable && d.sheetParts.isEmpty() ? Workbook_Fault::No_Sheet : Workbook_Fault::Damaged;
}

QList<bool> SpreadsheetWriter::Loaded_Sheets_Hidden()
{
    if (!spreadsheet)
        return {};
    Impl &d = *spreadsheet->m_impl;
    if (!d.sheetsResolved)
        Read_Sheet_Name();
    return d.sheetHidden;
}

void SpreadsheetWriter::Release_Data()
{
    if (!spreadsheet)
        return;
    // Clears the unpack fault too, so with the path emptied next, Loaded_Workbook_Fault answers
    // Not_Unpacked.
    spreadsheet->m_impl->forgetWorkbook();
    spreadsheet->setTmpDir(QString());
}

int SpreadsheetWriter::Remove_Stale_Work_Folders() { return Work_Folder::removeStale(); }

Sheet_Source SpreadsheetWriter::Loaded_Sheet_Source(int sheetNumber)
{
    if (!spreadsheet)
        return Sheet_Source();
    Impl &d = *spreadsheet->m_impl;
    return d.sourceAt(*spreadsheet, d.sheetLocation(spreadsheet->tmpDir(), sheetNumber));
}

SheetRows SpreadsheetWriter::ReadData_only_column()
{
    SpreadsheetWriter *self = sharedInstance();
    // Emptied before the read, so that a range error thrown below leaves no titles of an earlier
    // sheet behind.
    self->setData({});
    Sheet_Header header;
    QString error;
    const Sheet_Read r = Read_Sheet_Header(Loaded_Sheet_Source(Excel_Sheet_Number), kNoStop, header, &error);
    if (r == Sheet_Read::Out_Of_Range)
        throw SheetRangeError(error.toStdString());
    if (r == Sheet_Read::Malformed)
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
    // A width of -1 means the sheet said nothing of it; the global then keeps its value.
    if (header.columns >= 0)
        Excel_Sheet_Columns = header.columns;
    self->setData(header.titles);
    return header.titles;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const QString &location, const std::function<bool(const SheetRowCells &)> &row)
{
    int columns = 0;
    QString error;
    // The leading :: picks the free function; without it the name would find this class's own
    // overloads. The empty list asks for all columns and -1 for all rows.
    const Sheet_Read r = ::Read_Sheet_Rows(m_impl->sourceAt(*this, location), {}, -1, kNoStop, row, &columns, &error);
    if (r == Sheet_Read::Out_Of_Range)
        throw SheetRangeError(error.toStdString());
    // The wider value stays: with 5 from the header read and cells reaching only the third column,
    // it remains 5.
    Excel_Sheet_Columns = qMax(int(Excel_Sheet_Columns), columns);
    if (r == Sheet_Read::Malformed) {
        // What was read before the fault has been handed out.
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
        return false;
    }
    // A callback that ended the read by returning false also arrives here: that is not a failure.
    return true;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const std::function<bool(const SheetRowCells &)> &row)
{
    SpreadsheetWriter *self = sharedInstance();
    return self->Read_Sheet_Rows(self->m_impl->sheetLocation(self->tmpDir(), Excel_Sheet_Number), row);
}

void SpreadsheetWriter::ReadData(const QString &location)
{
    // The rows are gathered aside and stored at the end, so a thrown range error leaves the table
    // empty. A malformed part still stores the rows before its fault.
    setData({});
    SheetRows rows;
    Read_Sheet_Rows(location, [&rows](const SheetRowCells &cells) {
        QStringList r;
        if (!cells.isEmpty()) {
            // Cells come in column order, so the last one sets the length: cells in columns 0 and
            // 3 give four entries, with 1 and 2 left empty. A row without cells is still appended,
            // which keeps row positions true to the sheet.
            r.resize(cells.last().column + 1);
            for (const SheetCell &c : cells)
                r[c.column] = c.text;
        }
        rows.append(r);
        return true;
    });
    setData(rows);
}

QString SpreadsheetWriter::Get_Date_Time_Format_String(int numFmtId)
{
    return Date_Pattern_Of(numFmtId, Styles_Fmt_Code());
}

QString SpreadsheetWriter::Excel_Xml_Date_To_String(const QString &text, const QString &final_date_format)
{
    return m_impl->renderer.toText(text, final_date_format);
}

// ================================================================ members

SheetRows SpreadsheetWriter::data() const { std::lock_guard<std::mutex> l(m_mutex); return m_data; }
// Each accessor locks for a single copy, so two calls in a row are not one step. The mutex is not
// recursive: none of them may be called with it held.
void SpreadsheetWriter::setData(const SheetRows &v) { std::lock_guard<std::mutex> l(m_mutex); m_data = v; }
QStringList SpreadsheetWriter::sharedStrings() const { std::lock_guard<std::mutex> l(m_mutex); return m_sharedStrings; }
void SpreadsheetWriter::setSharedStrings(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_sharedStrings = v; }
QString SpreadsheetWriter::tmpDir() const { std::lock_guard<std::mutex> l(m_mutex); return m_tmpDir; }
void SpreadsheetWriter::setTmpDir(const QString &v) { std::lock_guard<std::mutex> l(m_mutex); m_tmpDir = v; }
QStringList SpreadsheetWriter::Styles() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles; }
void SpreadsheetWriter::setStyles(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles = v; }
QList<QPair<QString, QString>> SpreadsheetWriter::Styles_Fmt_Code() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles_Fmt_Code; }
void SpreadsheetWriter::setStyles_Fmt_Code(const QList<QPair<QString, QString>> &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles_Fmt_Code = v; }
