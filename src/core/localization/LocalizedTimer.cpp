/*
 * Picks one of four formats for the remaining time, writes one or two numbers into its string
 * arguments, refreshes it and shows it in place of the others. The float overload only checks and
 * rounds, then hands ticks to the TimeSpan overload, where the choice is made.
 */
#include "core/localization/LocalizedTimer.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel {

namespace {

constexpr std::int64_t TicksPerMillisecond = 10'000;
constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

std::string Whole(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

void LocalizedTimer::CustomLocalizedTextArgumentDisplay::SetActive(bool isActive) {
    // SetTimeScale calls this for all four formats, so one without a text must pass quietly.
    if (!HasText()) {
        return;
    }
    text->GetGameObject().SetActive(isActive);
}

void LocalizedTimer::UpdateTime(float timeLeftInSeconds) {
    if (std::isnan(timeLeftInSeconds)) {
        throw ArgumentException("A time span cannot be made from NaN seconds");
    }
    const double milliseconds = static_cast<double>(timeLeftInSeconds) * 1000.0;
    // Adding half a millisecond away from zero lets the truncating cast below round to nearest:
    // 1.2346 s becomes 1234.6, then 1235.1, then 1235 ms.
    const double rounded = milliseconds >= 0 ? milliseconds + 0.5 : milliseconds - 0.5;
    constexpr double limit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
    // Tested before the cast and the multiplication, since both are undefined once the result
    // leaves 64 bits. Infinity is refused here too.
    if (!(rounded < limit && rounded > -limit)) {
        throw ArgumentOutOfRangeException("The time span is too long: " + std::to_string(timeLeftInSeconds) +
                                          " s");
    }
    UpdateTime(TimeSpan(static_cast<std::int64_t>(rounded) * TicksPerMillisecond));
}

void LocalizedTimer::UpdateTime(TimeSpan timeLeft) {
    const std::int64_t ticks = timeLeft.count();
    // Integer division truncates toward zero, as whole units and parts of a time span do.
    const std::int64_t days = ticks / TicksPerDay;
    // These are totals, not parts: 93,784 s gives 1 day, 26 hours and 1563 minutes. The remainders
    // below cut the second number down, here to 26 % 24 = 2 hours.
    const std::int64_t hours = ticks / TicksPerHour;
    const std::int64_t minutes = ticks / TicksPerMinute;
    const std::int64_t seconds = ticks / TicksPerSecond;
    CustomLocalizedTextArgumentDisplay* format = nullptr;
    TimeScaleType type{};
    std::int64_t first = 0;
    std::int64_t second = 0;
    bool pair = true;
    // A format without a text falls through to the next smaller unit, whose first number then
    // grows: without timeDH, 93,784 s shows as 26 hours and 3 minutes. Zero and negative times end
    // at the seconds format.
    if (days >= 1 && timeDH.HasText()) {
        format = &timeDH;
        type = TimeScaleType::Day;
        first = days;
        second = hours % 24;
    } else if (hours >= 1 && timeHM.HasText()) {
        format = &timeHM;
        type = TimeScaleType::Hour;
        first = hours;
        second = minutes % 60;
    } else if (minutes >= 1 && timeMS.HasText()) {
        format = &timeMS;
        type = TimeScaleType::Minute;
        first = minutes;
        second = seconds % 60;
    } else if (timeS.HasText()) {
        format = &timeS;
        type = TimeScaleType::Second;
        first = seconds;
        pair = false;
    } else {
        Engine::Debug::LogError("Не найден ни один формат времени");
        return;
    }
    // Ticking every second: the shown arguments are overwritten in place, so that nothing is
    // allocated once the format's argument list has its length.
    const std::size_t count = pair ? 2 : 1;
    std::vector<Engine::LocalizedArgument>& shown = format->display.localizeEvent->StringReference().Arguments();
    if (shown.size() == count) {
        shown[0] = Engine::LocalizedArgument(Whole(first));
        if (pair) {
            shown[1] = Engine::LocalizedArgument(Whole(second));
        }
    } else if (pair) {
        shown = {Whole(first), Whole(second)};
    } else {
        shown = {Whole(first)};
    }
    // The list was changed through a reference, so the text has to be rebuilt explicitly; doing it
    // before SetTimeScale means a format coming into view already has its new numbers.
    format->display.localizeEvent->RefreshString();
    SetTimeScale(type);
}

void LocalizedTimer::SetTimeScale(TimeScaleType timeScaleType) {
    const std::pair<CustomLocalizedTextArgumentDisplay*, TimeScaleType> formats[] = {
        {&timeDH, TimeScaleType::Day},
        {&timeHM, TimeScaleType::Hour},
        {&timeMS, TimeScaleType::Minute},
        {&timeS, TimeScaleType::Second}};
    for (const auto& [format, type] : formats) {
        format->SetActive(type == timeScaleType);
    }
}

}  // namespace Kestrel
