#pragma once

#include <chrono>
#include <functional>

#include "support/FrameHarness.h"

namespace Kestrel::Testing {

// Runs frames (fixed step, manual clock) until `done` answers true, while real network traffic
// progresses in the background. Gives up after `wallSeconds` of real time; returns whether done.
inline bool RunFramesUntil(FrameHarness& harness, const std::function<bool()>& done,
                           double wallSeconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        harness.RunFrame();
    }
    return true;
}

}  // namespace Kestrel::Testing
