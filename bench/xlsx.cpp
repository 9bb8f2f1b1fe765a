// 1,000,000 rows by 2 columns (a number and a 70-character message):
// our writer against libxlsxwriter in constant_memory mode, our reader
// against openpyxl in read-only mode. Each operation runs in a child process
// of its own so that its peak memory is its own; the table is built before
// the clock starts, and a child that only builds it gives the baseline.
// libxlsxwriter gets the table as its C callers hold it (numbers parsed,
// texts in UTF-8), made before its clock starts.
//
// Then the workbooks that once exhausted memory, read as the import dialogs
// read them (load, header read, row read), each under 50 MB: a sheet with one
// cell at XFD1 over 20,000 empty rows, a dimension A1:XFD1 over 20,000 rows,
// and 50,000 distinct durations in the format [h]:mm:ss. And a 700,000-row
// export of one message: file size and time, ours against libxlsxwriter with
// its shared-string table and in constant_memory mode (inline strings).
#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/ZipArchive.h"
#include "core/Globals.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 1000000;
const char *const kMessage = "Your appointment is confirmed for Monday at 10:30. Reply STOP to end."; // 70 chars

// Set in main before the benchmarks run. The forked children inherit it, so parent and child form
// the same file names.
QString g_folder;
// Filled by the parent through record and read by the summary in main under the same names; what a
// child stored in its own copy would be lost when it ends.
std::map<std::string, double> g_seconds;
std::map<std::string, double> g_peakMb;

// The title row, then `rows` rows of a number (after `prefix`) and the one message.
SheetRows makeTable(int rows = kRows, const QString &prefix = QString())
{
    SheetRows t;
    t.reserve(rows + 1);
    t << QStringList{QStringLiteral("Number"), QStringLiteral("Message")};
    // QString shares its data when copied, so the rows hold one message text between them instead
    // of a copy each.
    const QString msg = QString::fromLatin1(kMessage);
    for (int i = 0; i < rows; ++i)
        t << QStringList{prefix + QString::number(7911000000LL + i), msg};
    return t;
}

// The table as a C caller of libxlsxwriter holds it: numbers parsed, texts in
// UTF-8, every cell's text its own bytes. Built before the peer's clock
// starts, so its time is libxlsxwriter's own work.
struct Peer_Cell {
    lxw_row_t row = 0;
    lxw_col_t col = 0;
    const char *text = nullptr; // null: a number
    double number = 0;
};
struct Peer_Table {
    std::string utf8; // every text, each ended by a NUL
    std::vector<Peer_Cell> cells;
};

// With parseNumbers a cell that reads as a number is written as one;
// without, every cell is text.
Peer_Table peerTable(const SheetRows &t, bool parseNumbers)
{
    size_t n = 0;
    for (const QStringList &row : t)
        n += size_t(row.size());
    Peer_Table p;
    p.cells.reserve(n);
    std::vector<size_t> offsets;
    offsets.reserve(n);
    for (int r = 0; r < t.size(); ++r) {
        const QStringList &row = t.at(r);
        for (int c = 0; c < row.size(); ++c) {
            Peer_Cell cell;
            cell.row = lxw_row_t(r);
            cell.col = lxw_col_t(c);
            bool isNumber = false;
            if (parseNumbers)
                cell.number = row.at(c).toDouble(&isNumber);
            offsets.push_back(isNumber ? std::string::npos : p.utf8.size());
            if (!isNumber) {
                const QByteArray bytes = row.at(c).toUtf8();
                p.utf8.append(bytes.constData(), size_t(bytes.size()));
                p.utf8.push_back('\0');
            }
            p.cells.push_back(cell);
        }
    }
    // The text is whole now, so its address holds.
    for (size_t i = 0; i < p.cells.size(); ++i)
        if (offsets[i] != std::string::npos)
            p.cells[i].text = p.utf8.data() + offsets[i];
    return p;
}

// Frees what the process no longer uses and starts its peak memory afresh
// (what the child reports at its end), so the peak of a peer fed a prepared
// table counts that table, not the one it was made from.
void restartPeak()
{
    malloc_trim(0);
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void writeWithLibxlsxwriter(const QString &file, const Peer_Table &t, bool constantMemory)
{
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook_options options {};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = nullptr;
    lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    for (const Peer_Cell &c : t.cells) {
        if (c.text)
            worksheet_write_string(ws, c.row, c.col, c.text, nullptr);
        else
            worksheet_write_number(ws, c.row, c.col, c.number, nullptr);
    }
    workbook_close(wb);
}

struct Outcome {
    // -1 stands for no result, and shows up as such in the summary.
    double seconds = -1;
    double peakMb = -1;
};

// Runs `work` in a child; `work` returns the seconds it measured. The child's
// address space is capped, so a read that runs away fails instead of
// pressing on the machine.
Outcome inChild(const std::function<double()> &work)
{
    // The pipe carries one double, the seconds, from child to parent. If the child dies, say by an
    // uncaught exception when memory runs out, nothing arrives and seconds stays at -1.
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        struct rlimit cap {};
        // 6 << 30 bytes is 6 GiB. The cap is on address space, not on resident memory, and any
        // process started from the child inherits it.
        cap.rlim_cur = cap.rlim_max = rlim_t(6) << 30;
        setrlimit(RLIMIT_AS, &cap);
        const double s = work();
        if (write(fds[1], &s, sizeof s) != sizeof s)
            _exit(2);
        // _exit skips the exit handlers and the buffered output copied from the parent, which
        // could otherwise run and print a second time.
        _exit(0);
    }
    // The parent must close its own writing end before it reads. With it open, read would wait for
    // ever on a child that ended without writing.
    close(fds[1]);
    Outcome o;
    double s = -1;
    if (read(fds[0], &s, sizeof s) == sizeof s)
        o.seconds = s;
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    // wait4 gives the figures for this child, where getrusage with RUSAGE_CHILDREN would give the
    // largest of the children so far. It also collects the child, so no zombie is left.
    wait4(pid, &status, 0, &ru);
    o.peakMb = double(ru.ru_maxrss) / 1024.0;
    return o;
}

double timed(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QString ourFile() { return g_folder + QStringLiteral("/ours.xlsx"); }

void record(benchmark::State &state, const std::string &name, const Outcome &o)
{
    state.SetIterationTime(o.seconds);
    state.counters["peak_MB"] = o.peakMb;
    g_seconds[name] = o.seconds;
    g_peakMb[name] = o.peakMb;
}

void BM_TableOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
            SheetRows t = makeTable();
            // Keeps the compiler from dropping a table that nothing reads.
            benchmark::DoNotOptimize(t);
            return 0.0;
        });
        // Only the memory counts here. UseManualTime expects a time for the iteration, so a token
        // nanosecond is reported.
        state.SetIterationTime(1e-9);
        state.counters["peak_MB"] = o.peakMb;
        g_peakMb["table"] = o.peakMb;
    }
}

void BM_Write_Ours(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
            // The table is built outside timed, so it is in the child's peak but not in its
            // seconds.
            const SheetRows t = makeTable();
            bool ok = false;
            const double s = timed([&] { ok = SpreadsheetWriter::WriteWorkbook(ourFile(), t); });
            return ok ? s : -1.0;
        });
        record(state, "write_ours", o);
    }
}

void BM_Write_Libxlsxwriter(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
            const Peer_Table t = peerTable(makeTable(), true);
            restartPeak();
            const QString file = g_folder + QStringLiteral("/libxlsxwriter.xlsx");
            return timed([&] { writeWithLibxlsxwriter(file, t, true); });
        });
        record(state, "write_libxlsxwriter", o);
    }
}

void BM_Read_Ours(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
            qsizetype n = 0;
            const double s = timed([&] {
                // Reads ours.xlsx, which BM_Write_Ours has to have made. The steps are load, sheet
                // names, choice of sheet 1 through the global, header read, then the whole sheet,
                // and all of it is timed. The row count must be 1,000,001, the title included, or
                // the result is -1.
                SpreadsheetWriter::ReadWorkbook(ourFile(), true);
                SpreadsheetWriter::Read_Sheet_Name();
                Excel_Sheet_Number = 1;
                SpreadsheetWriter::ReadData_only_column();
                const SheetRows rows = SpreadsheetWriter::ReadWorkbook(ourFile(), false);
                n = rows.size();
            });
            return n == kRows + 1 ? s : -1.0;
        });
        record(state, "read_ours", o);
    }
}

void BM_Read_Openpyxl(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
            const QByteArray path = QFile::encodeName(ourFile());
            // The clock starts after the imports, so the start of the interpreter and the loading
            // of openpyxl are left out. A wrong row count trips the assert, and the exit code is
            // then not 0.
            const char *script =
                "import sys, time, openpyxl\n"
                "t0 = time.perf_counter()\n"
                "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                "rows = [r for r in wb.worksheets[0].iter_rows(values_only=True)]\n"
                "assert len(rows) == 1000001, len(rows)\n"
                "sys.stdout.write('%f' % (time.perf_counter() - t0))\n";
            // The python process replaces this child, so the peak is its own.
            int fds[2];
            // A second pipe takes the script's standard output, which dup2 puts at descriptor 1.
            // execl returns only when it fails; 127 then marks the failure.
            if (pipe(fds) != 0)
                return -1.0;
            const pid_t py = fork();
            if (py == 0) {
                dup2(fds[1], 1);
                close(fds[0]);
                execl("/usr/bin/python3", "python3", "-c", script, path.constData(), static_cast<char *>(nullptr));
                _exit(127);
            }
            close(fds[1]);
            char buf[64] = {};
            // buf is zeroed and one byte is held back, so the text ends in a null for atof. Both
            // some output and exit code 0 are needed for a result; otherwise it is -1.
            const ssize_t n = read(fds[0], buf, sizeof buf - 1);
            close(fds[0]);
            int status = 0;
            struct rusage ru {};
            wait4(py, &status, 0, &ru);
            // Report the interpreter's own peak through stderr for the summary.
            std::fprintf(stderr, "openpyxl peak %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
            return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(buf) : -1.0;
        });
        record(state, "read_openpyxl", o);
    }
}

// ---- Workbooks that once exhausted memory -----------------------------------

// A one-sheet workbook around the sheet body, with a styles part whose
// format 1 is [h]:mm:ss (46).
QString makeWorkbook(const QString &name, const QByteArray &sheetChildren)
{
    QTemporaryDir dir;
    // put makes the folders a part needs before writing it, so the parts can come in any order.
    const auto put = [&](const QString &rel, const QByteArray &bytes) {
        const QString file = dir.path() + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    put(QStringLiteral("[Content_Types].xml"),
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    put(QStringLiteral("_rels/.rels"),
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
    put(QStringLiteral("xl/workbook.xml"),
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    put(QStringLiteral("xl/_rels/workbook.xml.rels"),
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "</Relationships>");
    put(QStringLiteral("xl/styles.xml"),
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"46\"/></cellXfs></styleSheet>");
    put(QStringLiteral("xl/worksheets/sheet1.xml"),
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        + sheetChildren + "</worksheet>");
    const QString path = g_folder + QLatin1Char('/') + name;
    QStringList top;
    for (const char *t : {"[Content_Types].xml", "_rels", "xl"})
        top << dir.path() + QLatin1Char('/') + QLatin1String(t);
    QString error;
    // The archive has to be made before the function returns, because dir deletes the loose parts
    // then.
    ZipArchive::create(path, top, &error);
    return path;
}

QByteArray farCellSheet()
{
    // One row with a cell and 20,000 empty ones make the 20,001 rows that BM_Read_FarCell expects.
    // Padding each row to column 16,384 would take 327,696,384 cells.
    QByteArray s = "<sheetData><row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>";
    for (int r = 2; r <= 20001; ++r)
        s += "<row r=\"" + QByteArray::number(r) + "\"/>";
    return s + "</sheetData>";
}

QByteArray wideDimensionSheet()
{
    // The dimension claims one row of 16,384 columns, while the sheet has 20,000 rows with a cell
    // in column A alone. The benchmark expects the 20,000 rows.
    QByteArray s = "<dimension ref=\"A1:XFD1\"/><sheetData>";
    for (int r = 1; r <= 20000; ++r)
        s += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r)
           + "</v></c></row>";
    return s + "</sheetData>";
}

QByteArray durationsSheet()
{
    QByteArray s = "<sheetData>";
    // The values are days: r = 1 gives 1.291700, which is 31.0008 hours, or about 31:00:03. Each
    // step adds 1.0417 days, so no two are equal and a text kept for one can't serve another.
    for (int r = 1; r <= 50000; ++r)
        s += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\" s=\"1\"><v>"
           + QByteArray::number(r * 1.0417 + 0.25, 'f', 6) + "</v></c></row>";
    return s + "</sheetData>";
}

// Reads as the import dialogs do; the rows read, -1 on a failure.
qsizetype readAsTheDialogsDo(const QString &path)
{
    try {
        SpreadsheetWriter::ReadWorkbook(path, true);
        // The choice of sheet is a global, set before the header read.
        Excel_Sheet_Number = 1;
        SpreadsheetWriter::ReadData_only_column();
        return SpreadsheetWriter::ReadWorkbook(path, false).size();
    } catch (const std::exception &) {
        // std::bad_alloc, thrown when the address space cap is reached, is caught here too. -1
        // matches no expected row count, so the benchmark reports a failed read.
        return -1;
    }
}

void readBench(benchmark::State &state, const std::string &name, const QString &file, qsizetype rows)
{
    for (auto _ : state) {
        // The workbook was made by the caller before this, so making it is not in the time. Rows
        // are compared in the child, and a wrong count gives -1 just as a failed read does.
        const Outcome o = inChild([&] {
            qsizetype n = 0;
            const double s = timed([&] { n = readAsTheDialogsDo(file); });
            return n == rows ? s : -1.0;
        });
        record(state, name, o);
    }
}

void BM_Read_FarCell(benchmark::State &state)
{
    readBench(state, "read_far_cell", makeWorkbook(QStringLiteral("far.xlsx"), farCellSheet()), 20001);
}

void BM_Read_WideDimension(benchmark::State &state)
{
    readBench(state, "read_wide_dimension", makeWorkbook(QStringLiteral("dimension.xlsx"), wideDimensionSheet()), 20000);
}

void BM_Read_Durations(benchmark::State &state)
{
    readBench(state, "read_durations", makeWorkbook(QStringLiteral("durations.xlsx"), durationsSheet()), 50000);
}

// ---- One message on 700,000 rows ----------------------------------------------

constexpr int kOneMessageRows = 700000;
std::map<std::string, double> g_megabytes;

// Numbers with "+", so every cell is text.
SheetRows oneMessageTable() { return makeTable(kOneMessageRows, QStringLiteral("+44")); }

double fileMb(const QString &path) { return double(QFileInfo(path).size()) / (1024.0 * 1024.0); }

// The bytes of every part once unpacked.
double unpackedMb(const QString &path)
{
    QTemporaryDir dir;
    const ZipArchive::UnpackResult r = ZipArchive::unpack(path, dir.path());
    // A failed unpack gives -1 in the end, so that a partial total isn't taken for the size.
    double bytes = 0;
    for (const QString &f : r.files)
        bytes += double(QFileInfo(dir.path() + QLatin1Char('/') + f).size());
    return r.ok ? bytes / (1024.0 * 1024.0) : -1;
}

void BM_OneMessage_Ours(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/one_ours.xlsx");
    for (auto _ : state) {
        const Outcome o = inChild([&] {
            const SheetRows t = oneMessageTable();
            bool ok = false;
            const double s = timed([&] { ok = SpreadsheetWriter::WriteWorkbook(file, t); });
            return ok ? s : -1.0;
        });
        record(state, "one_ours", o);
        // The sizes are taken after the child has ended, when its file is complete, and stay
        // outside its time and memory.
        g_megabytes["one_ours"] = fileMb(file);
        g_megabytes["one_ours_unpacked"] = unpackedMb(file);
        state.counters["file_MB"] = fileMb(file);
    }
}

void oneMessageLibxlsxwriter(benchmark::State &state, bool constantMemory)
{
    const std::string name = constantMemory ? "one_lxw_constant" : "one_lxw";
    const QString file = g_folder + QString::fromStdString("/" + name + ".xlsx");
    for (auto _ : state) {
        const Outcome o = inChild([&] {
            const Peer_Table t = peerTable(oneMessageTable(), false);
            restartPeak();
            return timed([&] { writeWithLibxlsxwriter(file, t, constantMemory); });
        });
        record(state, name, o);
        g_megabytes[name] = fileMb(file);
        g_megabytes[name + "_unpacked"] = unpackedMb(file);
        state.counters["file_MB"] = fileMb(file);
    }
}

void BM_OneMessage_Libxlsxwriter(benchmark::State &state) { oneMessageLibxlsxwriter(state, false); }
void BM_OneMessage_LibxlsxwriterConstantMemory(benchmark::State &state) { oneMessageLibxlsxwriter(state, true); }

} // namespace

// Benchmarks run in the order they are registered, so BM_Write_Ours has to stay ahead of
// BM_Read_Ours and BM_Read_Openpyxl, which read its file.
BENCHMARK(BM_TableOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Libxlsxwriter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Openpyxl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_FarCell)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_WideDimension)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Durations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMessage_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMessage_Libxlsxwriter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMessage_LibxlsxwriterConstantMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // dir lives until main returns, so the files are there for all the benchmarks and are deleted
    // after the summary.
    g_folder = dir.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a filter has no entry and shows -1, the same as a failed one.
    auto at = [](const std::map<std::string, double> &m, const char *k) {
        auto it = m.find(k);
        return it == m.end() ? -1.0 : it->second;
    };
    // A ratio below 1 means ours took less time: 4 s against 5 s gives 0.80, which just meets the
    // target.
    std::printf("\nwrite: ours %.2f s, libxlsxwriter %.2f s, ratio %.2f (target <= 0.80); peak %.0f MB (table alone %.0f MB)\n",
                at(g_seconds, "write_ours"), at(g_seconds, "write_libxlsxwriter"),
                at(g_seconds, "write_ours") / at(g_seconds, "write_libxlsxwriter"), at(g_peakMb, "write_ours"),
                at(g_peakMb, "table"));
    std::printf("read: ours %.2f s, openpyxl %.2f s, ratio %.3f (target <= 0.10); peak %.0f MB\n",
                at(g_seconds, "read_ours"), at(g_seconds, "read_openpyxl"),
                at(g_seconds, "read_ours") / at(g_seconds, "read_openpyxl"), at(g_peakMb, "read_ours"));
    for (const char *k : {"read_far_cell", "read_wide_dimension", "read_durations"})
        std::printf("%s: %.2f s, peak %.0f MB (target < 50 MB; -1 s: the read failed)\n", k, at(g_seconds, k),
                    at(g_peakMb, k));
    // The string built for the _unpacked key lives until the printf call has ended, so its c_str
    // stays valid.
    for (const char *k : {"one_ours", "one_lxw", "one_lxw_constant"})
        std::printf("700,000 rows, one message, %s: %.2f s, file %.1f MB (%.0f MB unpacked), peak %.0f MB\n", k,
                    at(g_seconds, k), at(g_megabytes, k), at(g_megabytes, (std::string(k) + "_unpacked").c_str()),
                    at(g_peakMb, k));
    return 0;
}
