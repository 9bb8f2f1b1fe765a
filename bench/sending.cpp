// A 100,000-row run over 32 instant stand-in engines with every wait scaled
// to zero, shown in a table view: how long the run takes and how much main-
// thread time each row costs (refreshes, repaints, the closing message).
#include "core/Globals.h"
#include "modem_sending/Send_Run.h"
#include "modem_sending/Send_Run_Model.h"
#include "modem_sending/Stand_In_Engine.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QApplication>
#include <QHash>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

// CPU time used by the calling thread alone, in seconds. The clock stands still while the thread
// sleeps in its event loop and leaves other threads out, so the difference of two readings is what
// the run cost the main thread.
double Thread_Cpu_Seconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BM_Run_100k_Rows_32_Workers(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    platform::ClockScale zero(0.0);
    platform::Log::setSink([](const QString &) {});
    for (auto _ : state) {
        Stop_SMS_Sending_Now = 0;
        std::vector<std::unique_ptr<Stand_In_Engine>> engines;
        std::vector<Send_Engine *> ptrs;
        for (int i = 0; i < 32; ++i) {
            engines.push_back(std::make_unique<Stand_In_Engine>());
            ptrs.push_back(engines.back().get());
        }
        Send_Run_Options opt;
        for (int i = 0; i < 32; ++i) {
            const QString p = QStringLiteral("/dev/ttyUSB%1").arg(i);
            opt.sending_ports << p;
            opt.port_settings.insert(p, {QStringLiteral("PDU Mode"), QStringLiteral("N"), QString(), QString()});
        }
        opt.sending_ports << QStringLiteral("All Device");
        opt.sending_choice = QStringLiteral("All Device");
        opt.skip_duplicates = true;
        // Adding i to the base makes every number different, so skip_duplicates has nothing to
        // drop and the check further down can expect each row once.
        for (int i = 0; i < rows; ++i)
            opt.recipients.append({QString::number(4915100000000LL + i), QStringLiteral("Hello %1").arg(i)});

        Send_Run_Model model;
        QTableView view;
        view.setModel(&model);
        view.resize(900, 600);
        view.show();
        Send_Run run(opt, ptrs, &model);
        model.Set_Run(&run);

        const double cpu0 = Thread_Cpu_Seconds();
        const auto t0 = std::chrono::steady_clock::now();
        run.Start();
        QTimer poll;
        QEventLoop loop;
        // The run is over when there is a closing message and the threads are done; quitting on
        // one of them alone could stop the clock too early. Polling by timer keeps the event loop
        // turning, so repaints fall inside the measured time.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!run.Closing_Message().isEmpty() && run.Threads_Done())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu1 = Thread_Cpu_Seconds();
        // Shutdown comes after both end readings, so its cost is in neither figure.
        run.Shutdown();

        QHash<QString, int> sends;
        for (const auto &e : engines)
            for (const QString &n : e->sent())
                ++sends[n];
        // A lost row makes the hash smaller than rows; a row sent twice gives a count of 2. Either
        // one fails the benchmark.
        bool once = sends.size() == rows;
        for (auto it = sends.cbegin(); it != sends.cend() && once; ++it)
            once = it.value() == 1;
        if (!once)
            state.SkipWithError("a row was not sent exactly once");
        const double wall = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(wall);
        state.counters["run_s"] = wall;
        state.counters["main_us_per_row"] = (cpu1 - cpu0) * 1e6 / rows;
        state.counters["refreshes"] = model.Flushes();
        state.counters["rows_per_s"] = rows / wall;
    }
    platform::Log::setSink(nullptr);
}

} // namespace

BENCHMARK(BM_Run_100k_Rows_32_Workers)->Arg(100000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
