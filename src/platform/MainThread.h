#pragma once
// Calls performed on the main (GUI) thread.
#include <functional>

class QObject;

namespace platform {

bool isMainThread();

// Runs fn on the main thread: at once when called there; otherwise queued to
// the main thread's event loop, and with `wait` the caller blocks until fn has
// run. Without a running application object fn runs on the caller's thread.
// A caller that waits must never hold something the main thread waits for.
void runOnMainThread(std::function<void()> fn, bool wait);

// Queues fn to the main thread's event loop without waiting, from any thread
// (on the main thread too: fn runs in a later turn); dropped when `context`,
// alive when this is called, is gone by the time fn would run. Without a
// running application object fn runs at once.
void postToMainThread(QObject *context, std::function<void()> fn);

} // namespace platform
