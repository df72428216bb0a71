/*
 * Writes UTC instants as ISO 8601 text and reads such text back, keeping up to seven decimal
 * digits of a second. Parsing moves one index through the text with ReadDigits and Expect, checks
 * the fields, then takes off the zone offset; text it refuses gives an empty optional. Both
 * directions keep to MinUtcDateTime and MaxUtcDateTime, but formatting clamps to them where
 * parsing refuses.
 */
#include "platform/json/UtcDateTime.h"

#include <algorithm>
#include <cstdio>

namespace Kestrel::Json {

using namespace std::chrono;

// Anything finer than a tick is cut off, not rounded.
UtcDateTime ToUtcDateTime(system_clock::time_point time) {
    return time_point_cast<DateTimeTicks>(time);
}

std::string FormatUtcDateTime(UtcDateTime time) {
    time = std::clamp(time, MinUtcDateTime, MaxUtcDateTime);
    // Rounds down even before 1970, so the time of day is never negative: one hour before the
    // epoch gives 1969-12-31 and 23:00.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<DateTimeTicks> clock{time - day};
    char buffer[40];
    int length =
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    std::string text(buffer, static_cast<std::size_t>(length));
    auto fraction = clock.subseconds().count();
    if (fraction != 0) {
        char digits[8];
        // Padding to seven digits keeps the leading zeros: 50 ticks become "0000050" and end up as
        // ".000005".
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string_view kept(digits, 7);
        // Stops before the view runs empty, because a non-zero fraction has a digit other than 0.
        while (kept.back() == '0') {
            kept.remove_suffix(1);
        }
        text += '.';
        text += kept;
    }
    text += 'Z';
    return text;
}

namespace {

// Needs exactly count digits. The index moves only on success, but value may be changed by a
// failed call.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// Leaves the index alone when the character differs, so it also serves for optional characters.
bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::optional<UtcDateTime> ParseUtcDateTime(std::string_view text) {
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Stops at the first mismatch. Widths are fixed, so "2024-1-05T00:00:00" is refused.
    if (!ReadDigits(text, at, 4, y) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, mo) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, d) || !Expect(text, at, 'T') ||
        !ReadDigits(text, at, 2, h) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mi) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, s)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The calendar check refuses days such as 30 February. Year 0 needs its own test because
    // chrono accepts it, and a leap second written as 60 is refused.
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (Expect(text, at, '.')) {
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits after the seventh are read but dropped: ".12345678" gives 1234567.
            if (digits < 7) {
                fraction = fraction * 10 + (text[at] - '0');
            }
            ++digits;
            ++at;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Scales short fractions up to ticks: ".25" gives 25, then five more zeros make 2500000.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    // Stays zero for "Z" and also for text without a zone, which is thus read as UTC.
    minutes offset{0};
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            const int sign = text[at] == '-' ? -1 : 1;
            ++at;
            int oh = 0, om = 0;
            if (!ReadDigits(text, at, 2, oh)) {
                return std::nullopt;
            }
            // The result is ignored because the colon is optional: "+0530" and "+05:30" mean the
            // same.
            Expect(text, at, ':');
            if (!ReadDigits(text, at, 2, om) || oh > 14 || om > 59) {
                return std::nullopt;
            }
            // The sign covers hours and minutes together: "-05:30" gives -330 minutes.
            offset = minutes{sign * (oh * 60 + om)};
        }
        // Catches whatever follows the zone, or an unknown character in its place.
        if (at != text.size()) {
            return std::nullopt;
        }
    }
    UtcDateTime local{sys_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s} +
                      DateTimeTicks{fraction}};
    // The offset is how far local time is ahead, so 10:00+02:00 becomes 08:00 UTC.
    UtcDateTime utc = local - offset;
    // Tested after the offset is applied, since that can push a date at either end out of range.
    if (utc < MinUtcDateTime || utc > MaxUtcDateTime) {
        return std::nullopt;
    }
    return utc;
}

}  // namespace Kestrel::Json
