/*
 * Works out how long a construction still runs and how many production cycles have passed, from
 * saved start dates and the current time. WholeSecondsLeft does the date arithmetic for the
 * construction queries, and their results decide which time span CalculateProductionProgress hands
 * to DivideWithRemainder. Nothing is stored between calls, and the clock is read anew where it is
 * needed. Results are clamped to the int32 range because old or unset dates can lie very far
 * apart.
 */
#include "home/carriages/CarriageUtility.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/FrameLoop.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Json::UtcDateTime;

// Both int32 limits are exact as doubles, so the range checks can be made before the cast; casting
// an out-of-range double to int is undefined.
constexpr double IntMax = std::numeric_limits<std::int32_t>::max();
constexpr double IntMin = std::numeric_limits<std::int32_t>::min();

// Seconds from `from` to `to`, from the 64-bit tick difference.
double SecondsBetween(UtcDateTime from, UtcDateTime to) {
    // The division is done in double to keep fractions of a second; the result is negative when
    // `to` is earlier than `from`.
    const std::int64_t ticks = (to - from).count();
    return static_cast<double>(ticks) / static_cast<double>(Kestrel::Json::DateTimeTicks::period::den);
}

// Needs a duration above 0, which the caller checks. With 25 seconds elapsed and a duration of 10
// it gives 2 cycles and 5 seconds left; at exactly 20 it gives 2 cycles and a full 10 left, not 0.
CarriageUtility::ProductionProgress DivideWithRemainder(double elapsed, double duration) {
    if (elapsed <= 0) {
        return {0, static_cast<float>(duration)};
    }
    const double cycles = std::floor(elapsed / duration);
    const double left = duration - std::fmod(elapsed, duration);
    return {cycles >= IntMax ? std::numeric_limits<std::int32_t>::max() : static_cast<int>(cycles),
            static_cast<float>(left)};
}

}  // namespace

UtcDateTime CarriageUtility::Now() {
    const Kestrel::Engine::FrameLoop* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    return Kestrel::Json::ToUtcDateTime(loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now());
}

bool CarriageUtility::IsSet(UtcDateTime date) {
    return date != Kestrel::Json::MinUtcDateTime && date != Kestrel::Json::ToUtcDateTime({});
}

int CarriageUtility::WholeSecondsLeft(float baseTime, UtcDateTime start, UtcDateTime now) {
    const double left = SecondsBetween(now, start) + static_cast<double>(baseTime);
    if (!std::isfinite(left)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // Truncation makes anything between -1 and 1 zero: 0.9 seconds left and 0.9 seconds overdue
    // both give 0.
    const double whole = std::trunc(left);
    if (whole >= IntMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (whole <= IntMin) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<int>(whole);
}

bool CarriageUtility::TryGetRepairTime(float baseTime, UtcDateTime start, int& secondsLeft) {
    secondsLeft = 0;
    if (!IsSet(start)) {
        return false;
    }
    const int left = WholeSecondsLeft(baseTime, start, Now());
    if (left <= 0) {
        return false;
    }
    secondsLeft = left;
    return true;
}

int CarriageUtility::CalculateRepairTimeInSeconds(float baseTime, UtcDateTime startTime, int& reminder) const {
    const int left = WholeSecondsLeft(baseTime, startTime, Now());
    if (left >= 0) {
        reminder = 0;
        return left;
    }
    // The smallest int32 has no positive counterpart, so negating it would overflow; it becomes
    // the largest int32 instead.
    reminder = left < -std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max() : -left;
    return 0;
}

// Joins the two results of the other overload into one signed number: 12 seconds left gives 12, 5
// seconds overdue gives -5.
float CarriageUtility::CalculateRepairTimeInSeconds(float constructionTime, UtcDateTime start) const {
    int overdue = 0;
    const int left = CalculateRepairTimeInSeconds(constructionTime, start, overdue);
    return left > 0 ? static_cast<float>(left) : -static_cast<float>(overdue);
}

CarriageUtility::ProductionProgress CarriageUtility::CalculateProductionProgress(UtcDateTime productionStartTimeDate,
                                                                                 UtcDateTime constructionStartTimeDate,
                                                                                 bool isLocked,
                                                                                 float productionDuration,
                                                                                 float constructionDuration) const {
    // Written as a negated comparison so that NaN is turned away together with 0 and negative
    // durations.
    if (!(productionDuration > 0)) {
        return {0, 0};
    }
    const double duration = productionDuration;
    if (IsSet(constructionStartTimeDate) && isLocked) {
        int overdue = 0;
        // Once the construction has ended, its overdue time is the production time and the saved
        // production date is not used. A 60-second construction started 100 seconds ago is 40
        // overdue; with cycles of 15 seconds that gives 2 cycles and 5 seconds left.
        if (CalculateRepairTimeInSeconds(constructionDuration, constructionStartTimeDate, overdue) <= 0) {
            return DivideWithRemainder(overdue, duration);
        }
        if (!IsSet(productionStartTimeDate)) {
            return {0, productionDuration};
        }
        // Production stood still from the construction's start: only the cycles before it count.
        return DivideWithRemainder(SecondsBetween(productionStartTimeDate, constructionStartTimeDate), duration);
    }
    if (!IsSet(productionStartTimeDate)) {
        return {0, productionDuration};
    }
    return DivideWithRemainder(SecondsBetween(productionStartTimeDate, Now()), duration);
}

}  // namespace Cobbleton::Home
