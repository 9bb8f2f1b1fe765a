#pragma once
// The program's file loads: a worker reads and parses the file and hands what
// it found to the main thread in batches (at most two waiting, so the window
// repaints between them), where the window takes each batch in; the outcome
// follows the last batch. Every load runs on a worker that the one registry
// of running loads owns and joins; Exit raises every load's stop and waits.
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// One load under way. A window that closes during its load abandons it: the
// read stops, and neither the batches not yet taken nor the outcome reach
// the window.
class Running_Load {
public:
    // Main thread.
    void Abandon();
    bool Abandoned() const { return m_abandoned; }
    // Main thread: true until the outcome has been handed over or the load
    // was abandoned.
    bool Running() const { return !m_ended && !m_abandoned; }

    // What the worker and the batches share.
    std::atomic<int> stop{0};
    QSemaphore free_batches{2};

private:
    friend void Load_Ended(Running_Load &load);
    bool m_abandoned = false; // main thread
    bool m_ended = false;     // main thread
};

// The steps of one load: `read` runs on the worker and hands each batch to
// `give` (false from give: stop reading); `apply` takes each batch and
// `finish` the outcome, both on the main thread (either may be left out). A
// read that throws is logged under `name` and ends with `failed`.
template <typename Batch, typename Result>
struct Batch_Load_Steps {
    using Give = std::function<bool(Batch &&)>;
    const char *name = "Load_Thread";
    Result failed{};
    std::function<Result(const std::atomic<int> &stop, const Give &give)> read;
    std::function<void(Batch &)> apply;
    std::function<void(Result)> finish;
};

namespace batch_load_detail {
// Main thread: registers the load and runs `body` on a worker of the
// registry's; what body returns is the load's last step, run on the main
// thread and released there.
void Start(const std::shared_ptr<Running_Load> &load, std::function<std::function<void()>()> body);
// Worker: hands `take` to the main thread once a batch slot is free; false,
// with nothing handed over, when the load is to stop.
bool Hand_Batch(Running_Load &load, std::function<void()> take);
void Log_Failure(const char *where, const char *reason);
} // namespace batch_load_detail

template <typename Batch, typename Result>
std::shared_ptr<Running_Load> Start_Batch_Load(Batch_Load_Steps<Batch, Result> stepsIn)
{
    auto load = std::make_shared<Running_Load>();
    auto steps = std::make_shared<Batch_Load_Steps<Batch, Result>>(std::move(stepsIn));
    batch_load_detail::Start(load, [load, steps]() mutable -> std::function<void()> {
        Result result = steps->failed;
        try {
            result = steps->read(load->stop, [&](Batch &&rows) {
                auto batch = std::make_shared<Batch>(std::move(rows));
                return batch_load_detail::Hand_Batch(*load, [load, steps, batch] {
                    if (!load->Abandoned() && steps->apply)
                        steps->apply(*batch);
                });
            });
        } catch (const std::exception &e) {
            batch_load_detail::Log_Failure(steps->name, e.what());
            result = steps->failed;
        }
        // The steps hold the window's pointer: they go to the main thread
        // with the last step, and are released there.
        return [load = std::move(load), steps = std::move(steps), result] {
            if (!load->Abandoned() && steps->finish)
                steps->finish(result);
        };
    });
    return load;
}

// Loads not yet ended (abandoned ones included).
int Loads_Running();
// Main thread: serves events and the calls queued for it until no load runs;
// false when timeoutMs (real time) passed first.
bool Wait_For_Loads(int timeoutMs);

// A load of values (numbers, sheet cells): `read` hands every value, in
// order, to keep(), which answers false once the load must stop; the values
// reach `batch` in batches of Intake_Batch_Size, and read's result reaches
// `done` (an exception gives 0).
struct Batch_Load {
    std::function<int(const std::function<bool(QString &&)> &keep)> read;
    std::function<void(const QStringList &values)> batch;
    std::function<void(int result)> done;
};
void Start_Batch_Load(Batch_Load load);

// Values handed to the main thread per batch.
inline constexpr int Intake_Batch_Size = 50000;
