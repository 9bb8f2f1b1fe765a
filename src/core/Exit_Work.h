#pragma once
// Work that must stop before the application ends (sending runs, searches,
// test threads). Each registers how to ask it to stop and how to tell that it
// has finished; Exit raises every stop, waits a bounded time, then quits.
#include <QString>
#include <chrono>
#include <functional>

// The longest the main thread waits for a window's workers to end their
// current step (once asked to stop, or to finish a step under way): an adb
// install or push may take 300 s, a modem reply 60 s a part after the port's
// preparation; a search or Select goes through up to 32 ports. Time the user
// spends answering a box is not counted.
inline constexpr std::chrono::milliseconds Work_End_Limit = std::chrono::minutes(15);

int Register_Exit_Work(const QString &name, std::function<void()> stop, std::function<bool()> finished);
void Unregister_Exit_Work(int id);

// Raises the program's stop flags and every registered stop, then waits (the
// main thread keeps serving main-thread calls) until all registered work has
// finished or timeoutMs (scaled by the clock) has passed. True when all ended.
bool Stop_All_Work(int timeoutMs);
