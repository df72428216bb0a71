#include "core/Stopwatch.h"

#include <chrono>
#include <cmath>

#include "platform/engine/FrameLoop.h"

namespace Kestrel {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

double Stopwatch::Now() {
    if (const Engine::FrameLoop* loop = Engine::FrameLoop::TryCurrent(); loop != nullptr) {
        return loop->Time().Clock().RealSeconds();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::Start() {
    if (!running_) {
        startedAt_ = Now();
        running_ = true;
    }
}

void Stopwatch::Stop() {
    if (running_) {
        elapsed_ += Now() - startedAt_;
        running_ = false;
    }
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return running_ ? elapsed_ + (Now() - startedAt_) : elapsed_;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    // Frame steps are floats and add up a little short (five 0.01 s frames make 0.0499999 s):
    // a millionth of a millisecond keeps such sums whole.
    return static_cast<std::int64_t>(std::trunc(ElapsedSeconds() * 1000.0 + 1e-6));
}

}  // namespace Kestrel
