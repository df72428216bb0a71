#pragma once
// The timed loop of a frame benchmark: warm-up frames, then one frame per iteration, with the
// allocations of the timed frames reported as "allocs/frame".

#include <cstddef>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

namespace BenchSupport {

template <class Frame>
void TimeFrames(benchmark::State& state, int warmupFrames, Frame&& frame) {
    for (int i = 0; i < warmupFrames; ++i) {
        frame();
    }
    const std::size_t before = Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace BenchSupport
