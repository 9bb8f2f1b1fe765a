#pragma once
// Work that must stop before the application ends (sending runs, searches,
// test threads). Each registers how to ask it to stop and how to tell that it
// has finished; Exit raises every stop, waits a bounded time, then quits.
#include <QString>
#include <functional>

int Register_Exit_Work(const QString &name, std::function<void()> stop, std::function<bool()> finished);
void Unregister_Exit_Work(int id);

// Raises the program's stop flags and every registered stop, then waits (the
// main thread keeps serving main-thread calls) until all registered work has
// finished or timeoutMs (scaled by the clock) has passed. True when all ended.
bool Stop_All_Work(int timeoutMs);
