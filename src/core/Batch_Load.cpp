#include "core/Batch_Load.h"

#include "core/Batch_Handover.h"
#include "core/Exit_Work.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"

#include <QSemaphore>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace {

constexpr int kBatchesInFlight = 2;

struct Batch_State {
    Batch_Load load;
    QSemaphore inFlight{kBatchesInFlight};
};

std::atomic<int> g_running{0};
std::atomic<int> g_stop{0};

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

// The worker: read, batches to the main thread, then the end.
void batchThread(std::shared_ptr<Batch_State> state)
{
    int result = 0;
    try {
        QStringList batch;
        batch.reserve(Intake_Batch_Size);
        auto send = [&] {
            if (!Hand_To_Main_Thread(state->inFlight, g_stop, [state, values = std::move(batch)] {
                    if (state->load.batch)
                        state->load.batch(values);
                }))
                return false;
            batch = QStringList();
            batch.reserve(Intake_Batch_Size);
            return true;
        };
        bool going = true;
        result = state->load.read([&](QString &&value) {
            if (!going)
                return false;
            batch.append(std::move(value));
            if (batch.size() >= Intake_Batch_Size)
                going = send();
            going = going && !g_stop.load();
            return going;
        });
        if (going && !batch.isEmpty())
            send();
    } catch (const std::exception &e) {
        logFailure("Load_NUM_Thread", e);
        result = 0;
    }
    // The state goes to the main thread with its last step, so what its
    // callbacks hold is only ever touched and released there.
    platform::runOnMainThread(
        [state = std::move(state), result] {
            if (state->load.done)
                state->load.done(result);
            --g_running;
        },
        false);
}

} // namespace

void Start_Batch_Load(Batch_Load load)
{
    auto state = std::make_shared<Batch_State>();
    state->load = std::move(load);
    ++g_running;
    g_stop = 0;
    std::thread(batchThread, std::move(state)).detach();
}

int Intake_Loads_Running() { return g_running.load(); }

bool Intake_Wait_For_Loads(int timeoutMs)
{
    return Serve_Main_Thread_Until([] { return g_running.load() == 0; }, timeoutMs);
}

void Register_Intake_Loader_Exit_Work()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Register_Exit_Work(
        QStringLiteral("file loading"), [] { g_stop = 1; }, [] { return g_running.load() == 0; });
}
