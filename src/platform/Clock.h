#pragma once
// Every wait of the system goes through this clock, so tests can scale the
// waits down (a 5 s wait takes milliseconds at scale 0.001).
#include <atomic>
#include <chrono>

namespace platform {

class Clock {
public:
    // Sleeps for the given real-world duration times the current scale.
    static void sleepFor(std::chrono::milliseconds duration);
    static void sleepForSeconds(double seconds);
    // Sleeps in short slices and returns early (true) once flag reads non-zero.
    static bool sleepForUnless(std::chrono::milliseconds duration, const std::atomic<int> &flag);
    // The duration that a wait of `duration` really takes now (timers, time-outs).
    static std::chrono::milliseconds scaled(std::chrono::milliseconds duration);
    static int scaledMs(int ms);
    static double scale();
    static void setScale(double factor);
};

// Restores the previous scale when it goes out of scope (tests).
class ClockScale {
public:
    explicit ClockScale(double factor) : m_old(Clock::scale()) { Clock::setScale(factor); }
    ~ClockScale() { Clock::setScale(m_old); }
    ClockScale(const ClockScale &) = delete;
    ClockScale &operator=(const ClockScale &) = delete;

private:
    double m_old;
};

} // namespace platform
