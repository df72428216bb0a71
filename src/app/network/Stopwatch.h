#pragma once

#include <cstdint>

namespace Kestrel::NetworkClient {

// Measures real time on the clock of the current frame loop (the manual clock in tests), in ticks
// of 100 ns. Without a frame loop no time passes.
class Stopwatch {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    void Restart();
    void Stop();
    bool IsRunning() const { return running_; }
    std::int64_t ElapsedTicks() const;

private:
    static double NowSeconds();

    double startSeconds_ = 0;
    std::int64_t stoppedTicks_ = 0;
    bool running_ = false;
};

}  // namespace Kestrel::NetworkClient
