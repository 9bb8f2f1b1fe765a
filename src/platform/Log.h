#pragma once
// One log sink for the whole program: stderr by default, captured by tests.
#include <QString>
#include <functional>

namespace platform {

class Log {
public:
    using Sink = std::function<void(const QString &line)>;
    // Writes one whole line; safe from any thread.
    static void write(const QString &line);
    // Replaces the sink (nullptr restores stderr). Returns the previous one.
    static Sink setSink(Sink sink);
};

} // namespace platform
