/*
 * Splits a tick count into sign, days, time of day and fraction by whole-number division, so
 * nothing is rounded, then prints the whole part and adds the fraction.
 */
#include "app/network/TimeSpanText.h"

#include <cstdio>

namespace Kestrel::NetworkClient {

std::string FormatTimeSpan(std::int64_t ticks) {
    constexpr std::uint64_t TicksPerSecond = 10'000'000;
    const bool negative = ticks < 0;
    // In unsigned arithmetic the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t fraction = magnitude % TicksPerSecond;
    std::uint64_t seconds = magnitude / TicksPerSecond;
    // 900,615,000,000 ticks are 90,061 s and a fraction of 5,000,000: 1 day, with 3,661 s left,
    // gives "1.01:01:01.5000000".
    const std::uint64_t days = seconds / 86400;
    seconds %= 86400;
    char text[64];
    int length = 0;
    if (days > 0) {
        length = std::snprintf(text, sizeof text, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "",
                               static_cast<unsigned long long>(days),
                               static_cast<unsigned long long>(seconds / 3600),
                               static_cast<unsigned long long>(seconds / 60 % 60),
                               static_cast<unsigned long long>(seconds % 60));
    } else {
        length = std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", negative ? "-" : "",
                               static_cast<unsigned long long>(seconds / 3600),
                               static_cast<unsigned long long>(seconds / 60 % 60),
                               static_cast<unsigned long long>(seconds % 60));
    }
    // The longest whole part, "-10675199.02:48:05", has 18 characters, so length stays well within
    // the buffer.
    std::string result(text, static_cast<std::size_t>(length));
    if (fraction != 0) {
        // The leading zeros carry the value: 5 ticks are ".0000005".
        std::snprintf(text, sizeof text, ".%07llu", static_cast<unsigned long long>(fraction));
        result += text;
    }
    return result;
}

}  // namespace Kestrel::NetworkClient
