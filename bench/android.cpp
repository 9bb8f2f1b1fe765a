// The Android runs against the stand-in adb with every fixed wait of the
// system scaled to zero: a one-by-one run of 10,000 rows (standard and
// classic) and a single-shot run of 100,000 rows. Reported: the system's own
// cost per row (the adb processes' start and every step of ours, without the
// time the stand-in spends answering), the stand-in's own time, and, for
// single-shot, the time to make and write qovasms.txt, beside the fixed waits
// the system keeps at the real clock (2 s per standard row, 1 s per classic
// row, about 7 s for a whole single-shot run).
#include "android/Adb_Phone_Link.h"
#include "android/Android_Run.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "support/Fake_Phone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

class Quiet_Window final : public Android_Run_Observer {
public:
    QString last;
    void Show_Single_Shot_Sheet(int) override {}
    void Single_Shot_Status(const QString &) override {}
    void Hide_Single_Shot_Sheet() override {}
    void Show_One_By_One_Sheet(const One_By_One_View &) override {}
    void One_By_One_Sheet(const One_By_One_View &) override {}
    void Hide_One_By_One_Sheet() override {}
    void Progress(bool) override {}
    void Select_Row(int) override {}
    int Ask_Single_Shot_Storage() override { return 0; }
    int Ask_One_By_One_Storage(bool &skip) override
    {
        skip = false;
        return 0;
    }
    void Hand_Over_To_One_By_One() override {}
    void Show_Message(const QString &text) override { last = text; }
};

// A data folder, a resource folder with the stand-in adb, one ready phone.
struct Bench_Phone {
    QTemporaryDir dir;
    std::unique_ptr<testsupport::Fake_Phone> phone;
    Bench_Phone()
    {
        platform::Paths::setAppSupportFolder(dir.path() + QStringLiteral("/support"));
        platform::Paths::setResourceFolder(dir.path() + QStringLiteral("/resources"));
        Set_Data_Paths();
        Create_Folder(Created_Resource_Path);
        Check_Path_And_Create_Files();
        phone = std::make_unique<testsupport::Fake_Phone>(dir.path() + QStringLiteral("/resources"));
        phone->setReadyPhone(QStringLiteral("SER1"));
    }
    // The time the stand-in itself spent in its runs (its own clock, from
    // after its start to its end), in seconds, and how many runs there were.
    std::pair<double, int> standIn() const
    {
        double s = 0;
        const auto calls = phone->adbCalls();
        for (const auto &c : calls)
            if (c.ended())
                s += double(c.end_ns - c.start_ns) / 1e9;
        return {s, static_cast<int>(calls.size())};
    }
};

Android_Run_Options Options(int rows, int mode)
{
    Android_Run_Options o;
    for (int i = 0; i < rows; ++i)
        o.recipients.append({QStringLiteral("+4915100%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("Dear customer %1, your order is ready for collection.\nThanks!").arg(i)});
    o.save_sent_items = true;
    o.sent_item_path = Sent_Item_Path_Android;
    o.work_folder = Created_Resource_Path;
    o.mode = [mode] { return mode; };
    return o;
}

void BM_One_By_One(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    platform::ClockScale zero(0.0);
    platform::Log::setSink([](const QString &) {});
    Bench_Phone bench;
    const Android_Run_Options o = Options(rows, mode);
    for (auto _ : state) {
        bench.phone->clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        Stop_SMS_Sending_Now = 0;
        Quiet_Window window;
        Android_Run run(o, Phone_Link(), QStringLiteral("SER1"), window);
        const auto t0 = std::chrono::steady_clock::now();
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.sent != rows || window.last != kSending_Completed)
            state.SkipWithError("not every row went out");
        const auto [standIn, runs] = bench.standIn();
        state.SetIterationTime(wall);
        const double fixed = mode == 3 ? 1.0 : 2.0;
        state.counters["run_s"] = wall;
        state.counters["own_ms_per_row"] = (wall - standIn) * 1e3 / rows;
        state.counters["stand_in_ms_per_row"] = standIn * 1e3 / rows;
        state.counters["adb_runs_per_row"] = double(runs) / rows;
        state.counters["fixed_wait_s_per_row"] = fixed;
        state.counters["own_share_of_fixed_wait"] = (wall - standIn) / rows / fixed;
        std::printf("one-by-one %s, %d rows: %.1f s in all, own %.2f ms a row (adb starts included), stand-in "
                    "%.2f ms a row, %.1f adb runs a row; fixed waits at the real clock %.0f s a row (%.0f s)\n",
                    mode == 3 ? "classic" : "standard", rows, wall, (wall - standIn) * 1e3 / rows,
                    standIn * 1e3 / rows, double(runs) / rows, fixed, fixed * rows);
    }
    platform::Log::setSink(nullptr);
}

void BM_Single_Shot(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    platform::ClockScale zero(0.0);
    platform::Log::setSink([](const QString &) {});
    Bench_Phone bench;
    const Android_Run_Options o = Options(rows, 0);
    for (auto _ : state) {
        // The work file alone, as the run makes it: every line, then one write.
        QElapsedTimer w;
        w.start();
        QByteArray file;
        for (const auto &r : o.recipients)
            file += Single_Shot_Line(r.first, r.second).toUtf8();
        const bool written = Write_Work_File(Created_Resource_Path, QStringLiteral("bench-qovasms.txt"), file);
        const double writeS = double(w.nsecsElapsed()) / 1e9;
        Remove_Work_File(Created_Resource_Path, QStringLiteral("bench-qovasms.txt"));

        bench.phone->clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        Quiet_Window window;
        Android_Run run(o, Phone_Link(), QStringLiteral("SER1"), window);
        const auto t0 = std::chrono::steady_clock::now();
        const Android_Run_Result r = run.SMS_Sent_By_Single_Shot_Mode();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!written || r.sent != rows || window.last != kSending_Completed)
            state.SkipWithError("the list did not go out");
        const auto [standIn, runs] = bench.standIn();
        state.SetIterationTime(wall);
        state.counters["run_s"] = wall;
        state.counters["own_us_per_row"] = (wall - standIn) * 1e6 / rows;
        state.counters["file_write_ms"] = writeS * 1e3;
        state.counters["file_MB"] = double(file.size()) / 1e6;
        state.counters["stand_in_s"] = standIn;
        state.counters["adb_runs"] = runs;
        std::printf("single-shot, %d rows: %.2f s in all, own %.1f us a row; qovasms.txt (%.1f MB) made and written "
                    "in %.0f ms; stand-in %.2f s over %d adb runs; fixed waits at the real clock about 7 s a run\n",
                    rows, wall, (wall - standIn) * 1e6 / rows, double(file.size()) / 1e6, writeS * 1e3, standIn, runs);
    }
    platform::Log::setSink(nullptr);
}

} // namespace

BENCHMARK(BM_One_By_One)->Args({10000, 1})->Args({10000, 3})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Single_Shot)->Arg(100000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
