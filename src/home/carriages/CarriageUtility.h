#pragma once

#include "platform/json/UtcDateTime.h"

namespace Cobbleton::Home {

// Construction times from saved UTC dates.
class CarriageUtility {
public:
    virtual ~CarriageUtility() = default;
    // The seconds of a construction of `constructionTime` seconds started at `start` still to
    // run now (0 or less once it has ended).
    virtual float CalculateRepairTimeInSeconds(float constructionTime, Kestrel::Json::UtcDateTime start) const;
};

}  // namespace Cobbleton::Home
