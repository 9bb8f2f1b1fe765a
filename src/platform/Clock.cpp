/*
 * Multiplies waits by one process-wide atomic factor, read once at the start of each wait. The
 * sleeps all get their length from scaled(), so a wait that rounds to 0 ms returns at once.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform {
namespace {
std::atomic<double> g_scale{1.0};
}

double Clock::scale() { return g_scale.load(); }
// A negative factor becomes 0, which makes each wait empty.
void Clock::setScale(double factor) { g_scale.store(std::max(0.0, factor)); }

std::chrono::milliseconds Clock::scaled(std::chrono::milliseconds duration)
{
    const double ms = static_cast<double>(duration.count()) * g_scale.load();
    return std::chrono::milliseconds(static_cast<long long>(std::llround(ms)));
}

int Clock::scaledMs(int ms) { return static_cast<int>(scaled(std::chrono::milliseconds(ms)).count()); }

void Clock::sleepFor(std::chrono::milliseconds duration)
{
    const auto d = scaled(duration);
    if (d.count() > 0)
        std::this_thread::sleep_for(d);
}

void Clock::sleepForSeconds(double seconds)
{
    sleepFor(std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000.0))));
}

bool Clock::sleepForUnless(std::chrono::milliseconds duration, const std::atomic<int> &flag)
{
    using namespace std::chrono;
    // The end is fixed here, so a later scale change leaves this wait alone. The flag is read
    // before the time: one already raised gives true even for a zero wait.
    const auto end = steady_clock::now() + scaled(duration);
    while (flag.load() == 0) {
        const auto now = steady_clock::now();
        if (now >= end)
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(end - now, milliseconds(20)));
    }
    return true;
}

} // namespace platform
