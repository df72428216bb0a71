// g++ instruments with -fsanitize-coverage=trace-pc (one call per basic block) and trace-cmp, while
// clang 14's libFuzzer only counts inline 8-bit counters. This maps each calling address onto a table
// of counters that libFuzzer is told about, and gives the float compares g++ also reports a home.
// Built without coverage itself.
#include <cstddef>
#include <cstdint>

extern "C" {
void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);
void __sanitizer_cov_pcs_init(const std::uintptr_t* start, const std::uintptr_t* stop);
}

namespace {

constexpr std::size_t CounterBits = 18;
constexpr std::size_t CounterCount = std::size_t{1} << CounterBits;

alignas(64) std::uint8_t counters[CounterCount];
// libFuzzer wants a (pc, flags) pair per counter; the hashed slots have no single pc, so each gets its
// index.
std::uintptr_t pcs[2 * CounterCount];

struct Registration {
    Registration() {
        for (std::size_t i = 0; i < CounterCount; ++i) {
            pcs[2 * i] = i + 1;
            pcs[2 * i + 1] = 0;
        }
        __sanitizer_cov_8bit_counters_init(counters, counters + CounterCount);
        __sanitizer_cov_pcs_init(pcs, pcs + 2 * CounterCount);
    }
};
// Before any instrumented static initializer runs.
Registration registration __attribute__((init_priority(101)));

}  // namespace

extern "C" {

__attribute__((no_sanitize("address", "undefined"))) void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uint64_t mixed = (pc ^ (pc >> 17)) * 0x9E3779B97F4A7C15ull;
    ++counters[mixed >> (64 - CounterBits)];
}

void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}

}  // extern "C"
