#pragma once

#include "platform/json/UtcDateTime.h"

namespace Cobbleton::Home {

// Construction times and offline production from saved UTC dates. Stateless; every operation
// reads the current time of the frame loop (the device clock without one).
class CarriageUtility {
public:
    // Finished production cycles and the seconds left in the current one.
    struct ProductionProgress {
        int cycles = 0;
        float secondsLeft = 0;
        bool operator==(const ProductionProgress&) const = default;
    };

    virtual ~CarriageUtility() = default;

    static Kestrel::Json::UtcDateTime Now();
    // Neither the Unix epoch (what a missing timer writes) nor the smallest date (a record's default).
    static bool IsSet(Kestrel::Json::UtcDateTime date);
    // The whole seconds, cut toward zero, from `now` to `start` + `baseTime`; negative once the end
    // has passed. Saturates at the int32 range; a value that is not finite gives the smallest int32.
    static int WholeSecondsLeft(float baseTime, Kestrel::Json::UtcDateTime start, Kestrel::Json::UtcDateTime now);

    // Whether a construction of `baseTime` seconds started at `start` still runs now: true with
    // the whole seconds left (cut toward zero) when at least one is; an end that has passed or is
    // under a second away, and a start never set, count as ended.
    static bool TryGetRepairTime(float baseTime, Kestrel::Json::UtcDateTime start, int& secondsLeft);

    // The whole seconds of a construction still to run (0 once it ended); `reminder` gets the
    // whole seconds by which it is overdue.
    virtual int CalculateRepairTimeInSeconds(float baseTime, Kestrel::Json::UtcDateTime startTime, int& reminder) const;
    // The whole seconds of a construction of `constructionTime` seconds started at `start` still
    // to run now; once it has ended, 0 or minus the seconds it is overdue.
    float CalculateRepairTimeInSeconds(float constructionTime, Kestrel::Json::UtcDateTime start) const;
    // Production that ran while the game was closed. A locked carriage under construction
    // produces nothing from its construction's start; one whose construction ended produces from
    // the end. A duration of 0 or less gives (0, 0); a production date not set gives (0, duration).
    virtual ProductionProgress CalculateProductionProgress(Kestrel::Json::UtcDateTime productionStartTimeDate,
                                                           Kestrel::Json::UtcDateTime constructionStartTimeDate,
                                                           bool isLocked, float productionDuration,
                                                           float constructionDuration) const;
};

}  // namespace Cobbleton::Home
