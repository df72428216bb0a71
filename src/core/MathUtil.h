#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestrel {

class MathUtil {
public:
    static constexpr std::array<std::string_view, 9> ByteSizeSuffixes = {"bytes", "KB", "MB", "GB", "TB",
                                                                         "PB",    "EB", "ZB", "YB"};

    // A byte count in units of 1024 with `decimalPlaces` decimals: 1536 -> "1.5 KB", 1023 -> "1.0 KB",
    // 0 -> "0.0 bytes", -2048 -> "-2.0 KB". The quotient is exact (no binary floating point); it moves
    // to the next unit when, rounded half to even, it reaches 1000, and is shown rounded half away
    // from zero, with "," between groups of thousands and "." before the decimals.
    // ArgumentOutOfRangeException for negative `decimalPlaces`.
    static std::string ByteSizeToNotationWithSuffix(std::int64_t value, int decimalPlaces);
};

}  // namespace Kestrel
