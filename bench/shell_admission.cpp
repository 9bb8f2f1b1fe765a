// Admitting a million typed-style numbers into the modem window's list through
// Num_Able_To_insert and Create_Num_Msg_List, with "skip duplicates" on and an
// applied exclusion list of 100,000 numbers. Reports the time of the whole
// admission pass and the process's peak resident memory.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "core/Globals.h"
#include "platform/Paths.h"
#include "shell/Ombrix_Application.h"

namespace {

constexpr int kNumbers = 1000000;
constexpr int kExcluded = 100000;
constexpr int kWidth = 20;

// "+1 (555) 2xx-xxxx" style numbers, fixed width, in one buffer.
std::string makeCandidates()
{
    std::string all;
    all.reserve(size_t(kNumbers) * kWidth);
    char buf[kWidth + 1];
    for (int i = 0; i < kNumbers; ++i) {
        // The text is 18 characters long and resize pads it to 20, so number i starts at i *
        // kWidth. i = 123456 gives "+1 (200) 012-3456 ". Below ten million i / 10000000 is 0, so
        // the area code stays at 200 here.
        std::snprintf(buf, sizeof buf, "+1 (%03d) %03d-%04d ", 200 + i / 10000000 % 800, i / 10000 % 1000, i % 10000);
        std::string s(buf);
        s.resize(kWidth, ' ');
        all += s;
    }
    // Lists come in any order: shuffle whole numbers (fixed seed).
    std::mt19937 rng(12345);
    // Shuffles in place by swapping blocks of 20 characters, with j somewhere in 0 to i. The seed
    // is fixed, so each run admits the numbers in the same order.
    for (int i = kNumbers - 1; i > 0; --i) {
        const int j = int(rng() % unsigned(i + 1));
        std::swap_ranges(all.begin() + size_t(i) * kWidth, all.begin() + size_t(i + 1) * kWidth,
                         all.begin() + size_t(j) * kWidth);
    }
    return all;
}

double currentRssMb()
{
    // The second field of statm is the resident size in pages. An unreadable file gives 0.
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakRssMb()
{
    // Linux gives ru_maxrss in kilobytes. It is the highest value since the process began and
    // doesn't fall again, so it takes in the candidate buffer and any benchmark that ran before.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct World {
    QTemporaryDir dir;
    std::unique_ptr<Ombrix_Application> app;
    std::string candidates;

    World()
    {
        // Both folders are pointed into the temporary directory before the application is made, so
        // that it starts on folders of its own.
        QDir().mkpath(dir.path() + QStringLiteral("/resources"));
        platform::Paths::setAppSupportFolder(dir.path() + QStringLiteral("/support"));
        platform::Paths::setResourceFolder(dir.path() + QStringLiteral("/resources"));
        app = std::make_unique<Ombrix_Application>();
        app->start();
        candidates = makeCandidates();
        // The applied exclusion list: every 20th candidate, as cleaned
        // numbers, plus numbers that never occur.
        QByteArray list;
        for (int i = 0; i < kExcluded; ++i) {
            // The first 50,000 entries repeat the sums of makeCandidates for n = 0, 20 and so on
            // up to 999,980, and must change along with them or they would no longer match. i =
            // 6173 gives n = 123460 and "+12000123460". The other 50,000 begin with +44, which no
            // candidate does.
            if (i < kNumbers / 20) {
                const int n = i * 20;
                list += QByteArray("+1") + QByteArray::number(200 + n / 10000000 % 800).rightJustified(3, '0')
                        + QByteArray::number(n / 10000 % 1000).rightJustified(3, '0')
                        + QByteArray::number(n % 10000).rightJustified(4, '0') + '\n';
            } else {
                list += "+44" + QByteArray::number(7000000000LL + i) + '\n';
            }
        }
        QFile f(Exclusion_Folder_Path + QStringLiteral("/Bench.QOVA"));
        f.open(QIODevice::WriteOnly);
        f.write(list);
        QFile a(Applied_Exclusion_Path);
        a.open(QIODevice::WriteOnly);
        a.write("Bench\n");
    }
};

World &world()
{
    // Built at the first call, which comes after main has made the QApplication the window needs.
    // Both benchmarks share it.
    static World w;
    return w;
}

void BM_Apply_Exclusion_List(benchmark::State &state)
{
    Gsm_Ombrix_Wnd &w = world().app->gsmWindow;
    w._Exclusion_Chk->setChecked(true);
    for (auto _ : state)
        w.Fill_Exclusion_Num_List();
    state.counters["rows"] = w.nsExclusionListDataObject()->count();
}
BENCHMARK(BM_Apply_Exclusion_List)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Admit_Million_Typed_Numbers(benchmark::State &state)
{
    World &wd = world();
    Gsm_Ombrix_Wnd &w = wd.app->gsmWindow;
    w._Skip_Duplicate_Chk->setChecked(true);
    w._Exclusion_Chk->setChecked(true);
    w.Fill_Exclusion_Num_List();
    const QString message = QStringLiteral("Hello from the benchmark");
    const char *base = wd.candidates.data();
    state.counters["rss_before_MB"] = currentRssMb();
    for (auto _ : state) {
        // Emptying the list is left out of the time but has to happen: the last pass put the same
        // numbers in, and duplicates are being skipped.
        state.PauseTiming();
        w.nsListDataObject()->clear();
        w.Reload_Table();
        state.ResumeTiming();
        Main_App_wnd->assign_format_skip_exclude_var();
        for (int i = 0; i < kNumbers; ++i) {
            // The slice still has its brackets and padding, so cleaning it is part of the measured
            // work. An empty result means the number is not admitted.
            const QString n = w.Num_Able_To_insert(QString::fromLatin1(base + size_t(i) * kWidth, kWidth));
            if (!n.isEmpty())
                w.Create_Num_Msg_List(n, message);
        }
        w.Reload_Table();
    }
    state.counters["rows"] = w.nsListDataObject()->count();
    state.counters["excluded"] = EXLD.load();
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_Admit_Million_Typed_Numbers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The World is static and would outlive main, so the window is destroyed here, while the
    // QApplication still exists.
    world().app.reset();
    return 0;
}
