#pragma once

#include <cstdint>

namespace Kestrel {

// Measures real time as the engine sees it: the clock of the current frame loop (a manual clock in
// tests and scripted runs, so that measured durations repeat exactly), or the steady clock when no
// loop exists.
class Stopwatch {
public:
    Stopwatch() = default;
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    // Reset, then Start.
    void Restart();
    bool IsRunning() const { return running_; }

    double ElapsedSeconds() const;
    // Truncated toward zero.
    std::int64_t ElapsedMilliseconds() const;

private:
    static double Now();

    double startedAt_ = 0;
    double elapsed_ = 0;
    bool running_ = false;
};

}  // namespace Kestrel
