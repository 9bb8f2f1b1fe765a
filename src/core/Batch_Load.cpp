#include "core/Batch_Load.h"

#include "core/Batch_Handover.h"
#include "core/Exit_Work.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "platform/Worker.h"

#include <list>
#include <mutex>
#include <vector>

void Running_Load::Abandon()
{
    stop = 1;
    m_abandoned = true;
}

void Load_Ended(Running_Load &load) { load.m_ended = true; }

namespace {

struct Entry {
    explicit Entry(std::shared_ptr<Running_Load> l) : load(std::move(l)), worker("Load_Thread", &load->stop) {}
    std::shared_ptr<Running_Load> load;
    platform::Worker worker; // stops with the load
    bool ended = false;      // its worker has ended but could not be joined where it ended
};

// The running loads and their workers. At the program's end the loads still
// running are stopped and their workers joined; what they would still hand
// over is dropped, there being no window to take it.
class Registry {
public:
    ~Registry()
    {
        std::list<Entry> entries; // each worker stops and is joined as it goes
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            entries.splice(entries.end(), m_entries);
        }
    }

    Entry &add(const std::shared_ptr<Running_Load> &load)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Workers that ended where they could not be joined.
        m_entries.remove_if([](Entry &e) {
            if (!e.ended)
                return false;
            e.worker.join();
            return true;
        });
        return m_entries.emplace_back(load);
    }

    void remove(Entry &entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.remove_if([&entry](const Entry &e) { return &e == &entry; });
    }

    void markEnded(Entry &entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        entry.ended = true;
    }

    void stopAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Entry &e : m_entries)
            e.load->stop = 1;
    }

    bool closing()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closing;
    }

private:
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    bool m_closing = false;
};

Registry g_registry;
std::atomic<int> g_running{0};

void Register_Exit_Once()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Register_Exit_Work(
        QStringLiteral("file loading"), [] { g_registry.stopAll(); }, [] { return g_running.load() == 0; });
}

// Main thread, with the last step; or the worker itself when there is no
// main thread to go to.
void End_Load(Entry &entry)
{
    Load_Ended(*entry.load);
    --g_running;
    if (entry.worker.isCurrentThread()) {
        g_registry.markEnded(entry);
        return;
    }
    // The worker has handed over its last step: it ends at once.
    entry.worker.join();
    g_registry.remove(entry);
}

} // namespace

namespace batch_load_detail {

void Start(const std::shared_ptr<Running_Load> &load, std::function<std::function<void()>()> body)
{
    Register_Exit_Once();
    ++g_running;
    Entry &entry = g_registry.add(load);
    entry.worker.start([&entry, body = std::move(body)]() mutable {
        std::function<void()> last = body();
        body = nullptr;
        if (g_registry.closing())
            return;
        platform::runOnMainThread(
            [&entry, last = std::move(last)]() mutable {
                try {
                    last();
                } catch (const std::exception &e) {
                    Log_Failure("Load_Thread", e.what());
                }
                last = nullptr;
                End_Load(entry);
            },
            false);
    });
}

bool Hand_Batch(Running_Load &load, std::function<void()> take)
{
    if (g_registry.closing())
        return false;
    return Hand_To_Main_Thread(load.free_batches, load.stop, std::move(take));
}

void Log_Failure(const char *where, const char *reason)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(reason)));
}

} // namespace batch_load_detail

int Loads_Running() { return g_running.load(); }

bool Wait_For_Loads(int timeoutMs)
{
    return platform::serveEventsUntil([] { return g_running.load() == 0; }, std::chrono::milliseconds(timeoutMs),
                                      QEventLoop::AllEvents, QStringLiteral("file loading"));
}

void Start_Batch_Load(Batch_Load load)
{
    Batch_Load_Steps<QStringList, int> steps;
    steps.name = "Load_NUM_Thread";
    steps.failed = 0;
    steps.read = [read = std::move(load.read)](const std::atomic<int> &stop,
                                               const Batch_Load_Steps<QStringList, int>::Give &give) {
        QStringList batch;
        batch.reserve(Intake_Batch_Size);
        bool going = true;
        const int result = read([&](QString &&value) {
            if (!going)
                return false;
            batch.append(std::move(value));
            if (batch.size() >= Intake_Batch_Size) {
                going = give(std::move(batch));
                batch = QStringList();
                batch.reserve(Intake_Batch_Size);
            }
            going = going && !stop.load();
            return going;
        });
        if (going && !batch.isEmpty())
            give(std::move(batch));
        return result;
    };
    if (load.batch)
        steps.apply = [batch = std::move(load.batch)](QStringList &values) { batch(values); };
    if (load.done)
        steps.finish = [done = std::move(load.done)](int result) { done(result); };
    Start_Batch_Load(std::move(steps));
}
