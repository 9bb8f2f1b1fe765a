#pragma once
// The program's file loaders: a file read on a worker thread whose values
// reach the main thread in batches, so the window repaints between them.
#include <QString>
#include <QStringList>
#include <functional>

// One file read on a worker thread whose values reach the main thread in
// batches of Intake_Batch_Size (at most two waiting, so the window repaints
// between them). Every file load of the program runs this way and counts in
// Intake_Loads_Running(); Exit stops them.
struct Batch_Load {
    // Worker thread: reads the file and hands every value, in order, to
    // keep(), which answers false once the load must stop. Its result goes to
    // done (an exception gives 0).
    std::function<int(const std::function<bool(QString &&)> &keep)> read;
    // Main thread: the next values, in order.
    std::function<void(const QStringList &values)> batch;
    // Main thread, after the last batch: read's result.
    std::function<void(int result)> done;
};
void Start_Batch_Load(Batch_Load load);

int Intake_Loads_Running();
// Serves main-thread calls until no load runs or the time (real ms) is up.
bool Intake_Wait_For_Loads(int timeoutMs);
// Exit raises the loaders' stop and waits for them (registered once).
void Register_Intake_Loader_Exit_Work();

// Values handed to the main thread per batch.
inline constexpr int Intake_Batch_Size = 50000;
