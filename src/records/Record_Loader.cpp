#include "records/Record_Loader.h"

#include "core/Exit_Work.h"
#include "core/Text_Functions.h"

#include <QList>

namespace {

std::atomic<int> g_running{0};
QList<std::weak_ptr<Record_Load>> g_loads; // main thread only

void Register_Exit_Once()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Register_Exit_Work(
        QStringLiteral("records loading"),
        [] {
            for (const std::weak_ptr<Record_Load> &w : g_loads)
                if (const auto load = w.lock())
                    load->stop = 1;
        },
        [] { return g_running.load() == 0; });
}

} // namespace

void Record_Load::Abandon()
{
    stop = 1;
    m_abandoned = true;
}

int Record_Loads_Running() { return g_running.load(); }

bool Record_Wait_For_Loads(int timeoutMs)
{
    // Calls must be served while waiting, because the count drops in a step queued to the main
    // thread; simply blocking here would keep it from reaching zero.
    return Serve_Main_Thread_Until([] { return g_running.load() == 0; }, timeoutMs);
}

namespace record_load_detail {

void Began(const std::shared_ptr<Record_Load> &load)
{
    Register_Exit_Once();
    g_loads.removeIf([](const std::weak_ptr<Record_Load> &w) { return w.expired(); });
    g_loads.append(load);
    ++g_running;
}

void Ended() { --g_running; }

void Log_Failure(const char *where, const char *reason)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(reason)));
}

} // namespace record_load_detail
