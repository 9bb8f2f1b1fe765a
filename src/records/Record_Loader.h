#pragma once
// The file loads of the records windows: a worker thread reads and parses,
// handing rows to the main thread in batches (at most two waiting, as the
// main windows' loader does), where the window takes them into its list. A
// window that closes during its load abandons it: the read stops and nothing
// more reaches the window. Exit stops every load and waits for it.
#include <QSemaphore>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/Batch_Handover.h"
#include "platform/MainThread.h"
#include "records/Record_Files.h"

class Record_Load {
public:
    // Main thread: stops the read; batches not yet taken and the finish step
    // are dropped.
    void Abandon();
    // Main thread: true until the finish step has run or the load was abandoned.
    bool Running() const { return !m_ended && !m_abandoned; }

    // What the worker and the batches share.
    std::atomic<int> stop{0};
    QSemaphore free_batches{2};
    bool m_abandoned = false; // main thread
    bool m_ended = false;     // main thread
};

// Worker threads of records loads not yet ended (abandoned ones included).
int Record_Loads_Running();
// Serves main-thread calls until no records load runs or the time (real ms)
// is up; true when none runs.
bool Record_Wait_For_Loads(int timeoutMs);

namespace record_load_detail {
void Began(const std::shared_ptr<Record_Load> &load);
void Ended();
void Log_Failure(const char *where, const char *reason);
} // namespace record_load_detail

// The steps of one load: `read` runs on the worker and hands each batch to
// `give` (false from give: stop reading); `apply` takes each batch and
// `finish` the outcome, both on the main thread.
template <typename Item>
struct Record_Load_Steps {
    using Give = std::function<bool(std::vector<Item> &&)>;
    std::function<Record_Read(const std::atomic<int> &stop, const Give &give)> read;
    std::function<void(std::vector<Item> &)> apply;
    std::function<void(Record_Read)> finish;
};

template <typename Item>
std::shared_ptr<Record_Load> Start_Record_Load(Record_Load_Steps<Item> stepsIn)
{
    auto load = std::make_shared<Record_Load>();
    auto steps = std::make_shared<Record_Load_Steps<Item>>(std::move(stepsIn));
    record_load_detail::Began(load);
    std::thread([load, steps]() mutable {
        Record_Read result = Record_Read::Unreadable;
        try {
            result = steps->read(load->stop, [&](std::vector<Item> &&rows) {
                auto batch = std::make_shared<std::vector<Item>>(std::move(rows));
                return Hand_To_Main_Thread(load->free_batches, load->stop, [load, steps, batch] {
                    if (!load->m_abandoned)
                        steps->apply(*batch);
                });
            });
        } catch (const std::exception &e) {
            record_load_detail::Log_Failure("Load_Thread", e.what());
        }
        // The steps hold the window's pointer: they are released on the main
        // thread, with the last step.
        platform::runOnMainThread(
            [load = std::move(load), steps = std::move(steps), result] {
                if (!load->m_abandoned)
                    steps->finish(result);
                load->m_ended = true;
                record_load_detail::Ended();
            },
            false);
    }).detach();
    return load;
}
