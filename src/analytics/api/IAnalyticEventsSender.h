#pragma once

#include <string>

namespace Cobbleton::Analytics {

// The game's analytics events (the ones the stages send).
class IAnalyticEventsSender {
public:
    virtual ~IAnalyticEventsSender() = default;
    // "Location Loading"
    virtual void SendLocationLoading(const std::string& locationId, const std::string& step) = 0;
    // "Location Open"
    virtual void SendLocationOpen(const std::string& locationId) = 0;
    // "Moving To Location"
    virtual void SendMovingToLocation(const std::string& targetLocationId, float secondsOnStage) = 0;
};

}  // namespace Cobbleton::Analytics
