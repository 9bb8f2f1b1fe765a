// 1,000,000 rows by 2 columns (a number and a 70-character message):
// our writer against libxlsxwriter in constant_memory mode, our reader
// against openpyxl in read-only mode. Each operation runs in a child process
// of its own so that its peak memory is its own; the table is built before
// the clock starts, and a child that only builds it gives the baseline.
#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "platform/Paths.h"
#include "shell/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 1000000;
const char *const kMessage = "Your appointment is confirmed for Monday at 10:30. Reply STOP to end."; // 70 chars

QString g_folder;
std::map<std::string, double> g_seconds;
std::map<std::string, double> g_peakMb;

SheetRows makeTable()
{
    SheetRows t;
    t.reserve(kRows + 1);
    t << QStringList{QStringLiteral("Number"), QStringLiteral("Message")};
    const QString msg = QString::fromLatin1(kMessage);
    for (int i = 0; i < kRows; ++i)
        t << QStringList{QString::number(7911000000LL + i), msg};
    return t;
}

struct Outcome {
    double seconds = -1;
    double peakMb = -1;
};

// Runs `work` in a child; `work` returns the seconds it measured.
Outcome inChild(const std::function<double()> &work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double s = work();
        if (write(fds[1], &s, sizeof s) != sizeof s)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    double s = -1;
    if (read(fds[0], &s, sizeof s) == sizeof s)
        o.seconds = s;
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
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
            benchmark::DoNotOptimize(t);
            return 0.0;
        });
        state.SetIterationTime(1e-9);
        state.counters["peak_MB"] = o.peakMb;
        g_peakMb["table"] = o.peakMb;
    }
}

void BM_Write_Ours(benchmark::State &state)
{
    for (auto _ : state) {
        const Outcome o = inChild([] {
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
            const SheetRows t = makeTable();
            const QByteArray path = QFile::encodeName(g_folder + QStringLiteral("/libxlsxwriter.xlsx"));
            return timed([&] {
                lxw_workbook_options options {};
                options.constant_memory = LXW_TRUE;
                options.tmpdir = nullptr;
                lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
                lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
                for (int r = 0; r < t.size(); ++r) {
                    const QStringList &row = t.at(r);
                    for (int c = 0; c < row.size(); ++c) {
                        bool isNumber = false;
                        const double v = row.at(c).toDouble(&isNumber);
                        if (isNumber)
                            worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, nullptr);
                        else
                            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), row.at(c).toUtf8().constData(), nullptr);
                    }
                }
                workbook_close(wb);
            });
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
            const char *script =
                "import sys, time, openpyxl\n"
                "t0 = time.perf_counter()\n"
                "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                "rows = [r for r in wb.worksheets[0].iter_rows(values_only=True)]\n"
                "assert len(rows) == 1000001, len(rows)\n"
                "sys.stdout.write('%f' % (time.perf_counter() - t0))\n";
            // The python process replaces this child, so the peak is its own.
            int fds[2];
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

} // namespace

BENCHMARK(BM_TableOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Libxlsxwriter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Openpyxl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto at = [](const std::map<std::string, double> &m, const char *k) {
        auto it = m.find(k);
        return it == m.end() ? -1.0 : it->second;
    };
    std::printf("\nwrite: ours %.2f s, libxlsxwriter %.2f s, ratio %.2f (target <= 0.80); peak %.0f MB (table alone %.0f MB)\n",
                at(g_seconds, "write_ours"), at(g_seconds, "write_libxlsxwriter"),
                at(g_seconds, "write_ours") / at(g_seconds, "write_libxlsxwriter"), at(g_peakMb, "write_ours"),
                at(g_peakMb, "table"));
    std::printf("read: ours %.2f s, openpyxl %.2f s, ratio %.3f (target <= 0.10); peak %.0f MB\n",
                at(g_seconds, "read_ours"), at(g_seconds, "read_openpyxl"),
                at(g_seconds, "read_ours") / at(g_seconds, "read_openpyxl"), at(g_peakMb, "read_ours"));
    return 0;
}
