// The sheet import dialog and the spreadsheet message wizard on large sheets,
// through the modem window as a user runs them (the dialogs driven by modal
// scripts, the open panel answered):
//
// 1. 1,000,000 rows of two columns (a number in mixed formats, a third of
//    them repeats, and a name) imported into the modem window's list with
//    "skip duplicates" on, beside loading the same numbers from a CSV file in
//    the same run: the time from Load Numbers to the list filled, the peak
//    memory and the longest time the event loop went without turning. The
//    import's own time (OK to the list filled) and the dialog's opening
//    (workbook loaded, header read) are reported apart.
// 2. A sheet whose dimension ends at XFD, 100,000 rows: the peak memory of
//    the same road.
// 3. The wizard's personalised messages: 50,000 rows with a template of 10
//    tags, the fill alone and the whole import.
//
// The workbooks are made by a child run of this program with our own writer,
// so the parent's memory figures start from the application alone.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "Bench_Support.h"
#include "EXCEL_XLSX/Sheet_Read.h"
#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/ZipArchive.h"
#include "core/Batch_Load.h"
#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "platform/Paths.h"
#include "platform/Serve_Events.h"
#include "platform/ui/ModalRun.h"
#include "sheet_import/Column_Choice_List.h"
#include "sheet_import/Column_Tags.h"
#include "sheet_import/ui/Excel_Dynamic_Msg.h"
#include "sheet_import/ui/Import_Excel.h"
#include "shell/Ombrix_Application.h"

namespace {

// The main thread serves events until done() holds (a hang ends the figures).
void serveUntil(const std::function<bool()> &done)
{
    platform::serveEventsUntil(done, std::chrono::minutes(10), QEventLoop::AllEvents, QStringLiteral("bench"));
}

using bench::Bench_Ui;
using bench::peakKb;

constexpr int kRows = 1000000;
// Two thirds of kRows, rounded up, so 333,333 rows of the big sheet are repeats.
constexpr int kUnique = 666667;
constexpr int kWideRows = 100000;
constexpr int kWizardRows = 50000;
constexpr int kTags = 10;

// The format follows from the id alone, so a repeated id gives the same text again. Id 3 becomes
// "+44 7911 000003", id 4 "07911000004" and id 5 "(0791) 2000-005". Different ids below a million
// give different numbers, because the six padded digits are kept in all three formats.
QString numberText(int id)
{
    switch (id % 3) {
    case 0: return QStringLiteral("+44 7911 %1").arg(id, 6, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("07911%1").arg(id, 6, 10, QLatin1Char('0'));
    default: return QStringLiteral("(0791) 2%1-%2").arg(id / 1000, 3, 10, QLatin1Char('0')).arg(id % 1000, 3, 10, QLatin1Char('0'));
    }
}

void resetPeak()
{
    // Freed heap pages go back to the system first; otherwise memory left over from an earlier
    // load would count in the next peak.
    malloc_trim(0);
    bench::resetPeak();
}

// --- the child: the workbooks ---------------------------------------------------------

int makeWorkbooks(const QString &dir)
{
    platform::Paths::setResourceFolder(QStringLiteral(OMBRIX_STAGED_RESOURCES));
    std::vector<int> ids(kRows);
    std::mt19937 rng(4242);
    // Each id from 0 to 666,666 is put in once, and the remaining 333,333 places are drawn from
    // the same range, so the number of different ids is exactly kUnique. The fixed seed gives the
    // same order on each run.
    for (int i = 0; i < kUnique; ++i)
        ids[size_t(i)] = i;
    for (int i = kUnique; i < kRows; ++i)
        ids[size_t(i)] = int(rng() % unsigned(kUnique));
    std::shuffle(ids.begin(), ids.end(), rng);
    {
        SheetRows t;
        t.reserve(kRows + 1);
        t << QStringList{QStringLiteral("Number"), QStringLiteral("Name")};
        QByteArray csv;
        for (int i = 0; i < kRows; ++i) {
            const QString n = numberText(ids[size_t(i)]);
            t << QStringList{n, QStringLiteral("Customer %1").arg(i)};
            csv += n.toLatin1() + '\n';
        }
        if (!SpreadsheetWriter::WriteWorkbook(dir + QStringLiteral("/million.xlsx"), t))
            return 1;
        // f is closed at the end of this block, which writes out its buffer before the python
        // script below opens the file.
        QFile f(dir + QStringLiteral("/million.csv"));
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            return 1;
    }
    // The same table as another tool writes it (no indentation, inline
    // strings), when Debian's python3 with xlsxwriter is there.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) {
        // The script's result isn't checked: without the xlsxwriter module it stops before making
        // a file, and runScenario skips this workbook when it doesn't exist. The arguments after
        // the script text arrive as sys.argv[1], the CSV, and sys.argv[2], the workbook.
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlsxwriter\n"
                                 "wb = xlsxwriter.Workbook(sys.argv[2], {'constant_memory': True})\n"
                                 "ws = wb.add_worksheet()\n"
                                 "ws.write_row(0, 0, ['Number', 'Name'])\n"
                                 "for i, line in enumerate(open(sys.argv[1])):\n"
                                 "    ws.write_string(i + 1, 0, line.rstrip('\\n'))\n"
                                 "    ws.write_string(i + 1, 1, 'Customer %d' % i)\n"
                                 "wb.close()\n"),
                  dir + QStringLiteral("/million.csv"), dir + QStringLiteral("/million-xlsxwriter.xlsx")});
        py.waitForFinished(-1);
    }
    {
        // The wizard's sheet: a number and ten data columns.
        SheetRows t;
        // Eleven columns in all: the first data row holds "+447910000000", then "v1-0" to "v10-0".
        // The titles take a row of their own above the 50,000 data rows.
        QStringList titles{QStringLiteral("Number")};
        for (int k = 1; k <= kTags; ++k)
            titles << QStringLiteral("Field %1").arg(k);
        t << titles;
        for (int i = 0; i < kWizardRows; ++i) {
            QStringList row{QStringLiteral("+4479%1").arg(10000000 + i)};
            for (int k = 1; k <= kTags; ++k)
                row << QStringLiteral("v%1-%2").arg(k).arg(i);
            t << row;
        }
        if (!SpreadsheetWriter::WriteWorkbook(dir + QStringLiteral("/wizard.xlsx"), t))
            return 1;
    }
    {
        // Dimension to XFD over 100,000 rows of two cells, and a far cell.
        const QString parts = dir + QStringLiteral("/wide");
        QDir().mkpath(parts + QStringLiteral("/xl/worksheets"));
        QDir().mkpath(parts + QStringLiteral("/_rels"));
        QDir().mkpath(parts + QStringLiteral("/xl/_rels"));
        // True only when the file opened and took every byte, so the && chain below stops at the
        // first part that fails.
        auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(parts + QLatin1Char('/') + name);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // XFD is column 16,384. A reader that made room for the whole dimension would need 16,384
        // x 100,000, about 1.6 billion cells, where the sheet really has 200,001.
        QByteArray sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<dimension ref=\"A1:XFD100000\"/><sheetData>";
        for (int r = 1; r <= kWideRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>+4479" + QByteArray::number(10000000 + r)
                   + "</t></is></c><c r=\"B" + n + "\"><v>" + n + "</v></c>";
            if (r == 7)
                sheet += "<c r=\"XFD7\"><v>1</v></c>";
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        bool ok = put(QStringLiteral("xl/worksheets/sheet1.xml"), sheet)
               && put(QStringLiteral("[Content_Types].xml"),
                      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
               && put(QStringLiteral("_rels/.rels"),
                      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
               && put(QStringLiteral("xl/workbook.xml"),
                      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                      "<sheet name=\"Wide\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
               && put(QStringLiteral("xl/_rels/workbook.xml.rels"),
                      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        QString error;
        if (!ok || !ZipArchive::create(dir + QStringLiteral("/wide.xlsx"),
                                       {parts + QStringLiteral("/[Content_Types].xml"), parts + QStringLiteral("/_rels"),
                                        parts + QStringLiteral("/xl")},
                                       &error))
            return 1;
    }
    return 0;
}

// --- the parent: the loads --------------------------------------------------------------

struct Figures {
    double seconds = 0;       // from Load Numbers (or the wizard's button) to the list filled
    // csvLoad leaves this and importSeconds at 0, having no dialog.
    double openSeconds = 0;   // the dialog ready: workbook loaded, header read
    double importSeconds = 0; // OK (Finish) to the list filled
    long peakKb = 0;
    qint64 longestGapMs = 0;
    int rows = 0;
};

// How long the event loop goes without turning.
class Gap_Meter {
public:
    Gap_Meter()
    {
        m_ticker.setInterval(5);
        // restart returns the time since the last tick and begins a new stretch. With a free event
        // loop the stretches are about 5 ms; if the main thread is held for 300 ms, the next tick
        // comes late and reports about 300. A stretch counts once a tick has closed it. The
        // connection can hold this because the timer is a member and goes with the meter.
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_ticker.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void emptyList(Gsm_Ombrix_Wnd &w)
{
    // The pending events are worked off here, before the callers reset the peak and start their
    // clocks, so that clearing up after the last load is not charged to the next one.
    w.nsListDataObject()->clear();
    w.Reload_Table();
    w.Update_List_Count();
    QCoreApplication::processEvents();
}

Figures csvLoad(Gsm_Ombrix_Wnd &w, Bench_Ui &ui, const QString &path)
{
    emptyList(w);
    resetPeak();
    ui.path = path;
    Figures f;
    Gap_Meter gaps;
    QElapsedTimer t;
    t.start();
    w.Load_Number();
    while (Loads_Running() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.seconds = double(t.nsecsElapsed()) / 1e9;
    f.peakKb = peakKb();
    f.longestGapMs = gaps.longest();
    f.rows = w.nsListDataObject()->count();
    return f;
}

// Load Numbers with a workbook: the dialog ticks column A and imports.
Figures sheetLoad(Gsm_Ombrix_Wnd &w, Bench_Ui &ui, const QString &path)
{
    emptyList(w);
    resetPeak();
    ui.path = path;
    Figures f;
    QElapsedTimer t;
    platform::setModalScript(QStringLiteral("Import_Excel"), [&](QDialog &d) {
        auto &dlg = static_cast<Import_Excel &>(d);
        serveUntil([&] { return !dlg.Busy(); });
        f.openSeconds = double(t.nsecsElapsed()) / 1e9;
        dlg.ListData->setTicked(0, true);
        QElapsedTimer import;
        import.start();
        dlg.OKPressed();
        serveUntil([&] { return !dlg.isVisible(); });
        f.importSeconds = double(import.nsecsElapsed()) / 1e9;
    });
    Gap_Meter gaps;
    t.start();
    w.Load_Number();
    f.seconds = double(t.nsecsElapsed()) / 1e9;
    platform::clearModalScript(QStringLiteral("Import_Excel"));
    f.peakKb = peakKb();
    f.longestGapMs = gaps.longest();
    f.rows = w.nsListDataObject()->count();
    return f;
}

Figures wizardLoad(Ombrix_Application &app, Bench_Ui &ui, const QString &path)
{
    Gsm_Ombrix_Wnd &w = app.gsmWindow;
    emptyList(w);
    resetPeak();
    ui.path = path;
    Figures f;
    QElapsedTimer t;
    platform::setModalScript(QStringLiteral("Excel_Dynamic_Msg"), [&](QDialog &d) {
        auto &wiz = static_cast<Excel_Dynamic_Msg &>(d);
        wiz.Radio_Dyn_SMS_Pressed();
        wiz.OKPressed(); // Continue
        wiz.BrowsePressed();
        serveUntil([&] { return !wiz.Busy(); });
        wiz.Sheet_ComboBox->setCurrentIndex(0);
        serveUntil([&] { return !wiz.Busy(); });
        f.openSeconds = double(t.nsecsElapsed()) / 1e9;
        wiz.ListData->setTicked(0, true);
        wiz.OKPressed(); // Next
        QString templ = QStringLiteral("Dear customer,");
        for (int k = 2; k <= kTags + 1; ++k)
            templ += QStringLiteral(" %1").arg(Column_Tag(k));
        wiz._messageEdit->setPlainText(templ);
        QElapsedTimer import;
        import.start();
        wiz.OKPressed(); // Finish
        serveUntil([&] { return !wiz.isVisible(); });
        f.importSeconds = double(import.nsecsElapsed()) / 1e9;
    });
    Gap_Meter gaps;
    t.start();
    w.Excel_Msg_Load_Btn();
    f.seconds = double(t.nsecsElapsed()) / 1e9;
    platform::clearModalScript(QStringLiteral("Excel_Dynamic_Msg"));
    f.peakKb = peakKb();
    f.longestGapMs = gaps.longest();
    f.rows = w.nsListDataObject()->count();
    return f;
}

// The fill alone: 50,000 rows of 11 cells through a template of 10 tags.
double fillSeconds()
{
    // The rows are built before the clock starts, with the same values as wizard.xlsx. Cell
    // columns count from 0, so the number is at 0 and the fields are at 1 to 10, one less than in
    // the tags.
    QList<SheetRowCells> rows;
    rows.reserve(kWizardRows);
    for (int i = 0; i < kWizardRows; ++i) {
        SheetRowCells cells;
        cells.append(SheetCell{0, QStringLiteral("+4479%1").arg(10000000 + i)});
        for (int k = 1; k <= kTags; ++k)
            cells.append(SheetCell{k, QStringLiteral("v%1-%2").arg(k).arg(i)});
        rows.append(cells);
    }
    QString templ = QStringLiteral("Dear customer,");
    for (int k = 2; k <= kTags + 1; ++k)
        templ += QStringLiteral(" %1").arg(Column_Tag(k));
    QElapsedTimer t;
    t.start();
    const Column_Tag_Template filler(templ, kTags + 1);
    // The lengths are added up and printed, so the filled texts count as used and the compiler
    // can't leave the work out.
    qsizetype units = 0;
    for (const SheetRowCells &r : rows)
        units += Cap_Str_To_Length(filler.Fill(r), 1600).size();
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("  (%lld units filled)\n", static_cast<long long>(units));
    return s;
}

void print(const char *name, const Figures &f)
{
    std::printf("%s: %.3f s (dialog ready %.3f s, import %.3f s)  peak RSS %.1f MB  longest event-loop gap %lld ms  rows %d\n",
                name, f.seconds, f.openSeconds, f.importSeconds, double(f.peakKb) / 1024.0,
                static_cast<long long>(f.longestGapMs), f.rows);
}

// The reader alone on the million-row sheet, column A: what the import's
// worker does, without the hand-over (for profiling).
double readAloneSeconds(const QString &path)
{
    SpreadsheetWriter::ReadWorkbook(path, true);
    const Sheet_Source source = SpreadsheetWriter::Loaded_Sheet_Source(1);
    const std::atomic<int> go{0};
    qsizetype cells = 0;
    double s = 1e9;
    for (int i = 0; i < 3; ++i) {
        cells = 0;
        QElapsedTimer t;
        t.start();
        // The comma expression adds the row's cells and then gives true as the callback's answer
        // for every row. cells starts again at 0 in each pass, so the printed count is that of one
        // pass, not of three.
        Read_Sheet_Rows(source, {0}, -1, go, [&](const SheetRowCells &c) { return cells += c.size(), true; }, nullptr, nullptr);
        s = std::min(s, double(t.nsecsElapsed()) / 1e9);
    }
    SpreadsheetWriter::Release_Data();
    std::printf("  reader alone, column A of 1,000,000 rows (best of 3): %.3f s (%lld cells)\n", s, static_cast<long long>(cells));
    return s;
}

// One scenario in this process (a child of the benchmark's own run, so that
// its peak memory is its own).
int runScenario(const QString &scenario, const QString &dir)
{
    Bench_Ui ui;
    QTemporaryDir data;
    auto app = bench::Start_Bench_App(data, ui);
    Gsm_Ombrix_Wnd &w = app->gsmWindow;
    gsm_and_none = 1;
    // Repeats in the big sheet carry identical text, so with this on the million rows can come
    // down to the 666,667 different numbers.
    w._Skip_Duplicate_Chk->setChecked(true);
    w.show();
    QCoreApplication::processEvents();
    if (scenario == QLatin1String("million")) {
        std::printf("  application alone: RSS %.1f MB\n", double(bench::rssKb()) / 1024.0);
        // The CSV load comes first because both ratios divide by it. With 2 s for the CSV, 5 s for
        // the sheet and 3 s of that after OK, they read 2.50 and 1.50.
        const Figures csv = csvLoad(w, ui, dir + "/million.csv");
        print("  CSV load, 1,000,000 numbers", csv);
        const Figures sheet = sheetLoad(w, ui, dir + "/million.xlsx");
        print("  sheet import, 1,000,000 rows x 2", sheet);
        std::printf("  ratio sheet/CSV: whole road %.2f, import alone %.2f\n", sheet.seconds / csv.seconds,
                    sheet.importSeconds / csv.seconds);
        if (QFileInfo::exists(dir + "/million-xlsxwriter.xlsx")) {
            const Figures other = sheetLoad(w, ui, dir + "/million-xlsxwriter.xlsx");
            print("  the same sheet written by xlsxwriter", other);
            std::printf("  ratio sheet/CSV: whole road %.2f, import alone %.2f\n", other.seconds / csv.seconds,
                        other.importSeconds / csv.seconds);
        }
    } else if (scenario == QLatin1String("wide")) {
        print("  sheet import, dimension to XFD, 100,000 rows", sheetLoad(w, ui, dir + "/wide.xlsx"));
    } else if (scenario == QLatin1String("wizard")) {
        print("  wizard, 50,000 rows x 10 tags", wizardLoad(*app, ui, dir + "/wizard.xlsx"));
        std::printf("  fill alone, 50,000 rows x 10 tags: %.3f s\n", fillSeconds());
    } else if (scenario == QLatin1String("read")) {
        readAloneSeconds(dir + "/million.xlsx");
    }
    std::fflush(stdout);
    // The application is destroyed while ui and data still exist, and the services pointer is
    // cleared before ui goes out of scope.
    app.reset();
    platform::UiServices::install(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Making the workbooks needs no window, so this comes before the QApplication; a process can
    // hold one application object at a time.
    if (argc == 3 && QByteArray(argv[1]) == "--make") {
        QCoreApplication core(argc, argv);
        return makeWorkbooks(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--scenario")
        return runScenario(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    // With --keep the workbooks stay in the given folder. Otherwise they go with dir when main
    // returns, so dir has to outlive the last child.
    const QString folder = argc == 3 && QByteArray(argv[1]) == "--keep" ? QString::fromLocal8Bit(argv[2]) : dir.path();
    {
        QElapsedTimer t;
        t.start();
        if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--make"), folder}) != 0) {
            std::fprintf(stderr, "the workbooks could not be made\n");
            return 1;
        }
        std::printf("workbooks made in %.1f s: million.xlsx %.1f MB, wide.xlsx %.1f MB, wizard.xlsx %.1f MB\n",
                    double(t.elapsed()) / 1000.0, QFileInfo(folder + "/million.xlsx").size() / 1e6,
                    QFileInfo(folder + "/wide.xlsx").size() / 1e6, QFileInfo(folder + "/wizard.xlsx").size() / 1e6);
    }
    for (int run = 1; run <= 2; ++run) {
        std::printf("run %d\n", run);
        // The children write to the same output. Unflushed text of the parent would come out after
        // theirs when the output is a file or a pipe.
        std::fflush(stdout);
        for (const char *scenario : {"million", "read", "wide", "wizard"}) {
            // Two rounds of four scenarios make eight processes, run one after the other, so none
            // competes with another for memory or processor time.
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--scenario"), QString::fromLatin1(scenario), folder});
            child.waitForFinished(-1);
        }
    }
    return 0;
}
