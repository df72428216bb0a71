#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace Kestrel::Json {

// Saved dates: universal time at 100 ns resolution, from year 1 to year 9999. A system_clock
// time_point in nanoseconds cannot hold the year-1 default that saved records start with.
using DateTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using UtcDateTime = std::chrono::time_point<std::chrono::system_clock, DateTimeTicks>;

// 0001-01-01T00:00:00Z, the value of a date that was never set.
inline constexpr UtcDateTime MinUtcDateTime{
    std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};
// 9999-12-31T23:59:59.9999999Z.
inline constexpr UtcDateTime MaxUtcDateTime{
    std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch() - DateTimeTicks{1}};

UtcDateTime ToUtcDateTime(std::chrono::system_clock::time_point time);

// "yyyy-MM-ddTHH:mm:ss.FFFFFFFZ": up to seven fraction digits, trailing zeros and a bare point
// left out. A date outside year 1 to 9999 is clamped to that range.
std::string FormatUtcDateTime(UtcDateTime time);

// Reads ISO 8601 text: a date, "T", hours:minutes:seconds, an optional fraction (digits past the
// seventh are dropped) and an optional zone ("Z", "+hh:mm", "-hh:mm", "+hhmm"). A time without a
// zone is taken as universal time. The result is adjusted to universal time; none when the text
// is not such a date.
std::optional<UtcDateTime> ParseUtcDateTime(std::string_view text);

}  // namespace Kestrel::Json
