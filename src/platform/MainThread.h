#pragma once
// Calls performed on the main (GUI) thread.
#include <functional>

namespace platform {

bool isMainThread();

// Runs fn on the main thread: at once when called there; otherwise queued to
// the main thread's event loop, and with `wait` the caller blocks until fn has
// run. Without a running application object fn runs on the caller's thread.
// A caller that waits must never hold something the main thread waits for.
void runOnMainThread(std::function<void()> fn, bool wait);

} // namespace platform
