#pragma once

#include <chrono>
#include <cstddef>

namespace Kestrel::NetworkClient {

// Work on a large answer (inflating, decoding) is done in slices, as many as fit in a few
// milliseconds of one frame; the rest waits for the next frame, so no frame stalls on it.
struct FrameSlices {
    static constexpr std::size_t SliceBytes = 64 * 1024;
    static constexpr std::chrono::microseconds FrameBudget{4000};

    // Calls `slice` until it returns true (the work is done: returns true) or the budget of this
    // frame is spent (returns false). At least one slice runs.
    template <class Slice>
    static bool Run(Slice&& slice) {
        const auto until = std::chrono::steady_clock::now() + FrameBudget;
        for (;;) {
            if (slice()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
        }
    }
};

}  // namespace Kestrel::NetworkClient
