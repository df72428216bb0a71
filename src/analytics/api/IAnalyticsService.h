#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"

namespace Kestrel::Analytics {

class AnalyticsEvent;

// The maker's analytics service: the profile of the player and the queue of events, sent to the
// backend through the authenticated backend client.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Loads the saved profile and queue and starts sending; `isNew`: the session registered a
    // new user in this run.
    virtual Task<> Initialize(std::string userId, bool isNew) = 0;
    virtual Task<> SendPermanentProfile(std::string versionName, std::string versionCode) = 0;
    virtual void SendProfileUpdate(std::string versionName, std::string versionCode) = 0;
    virtual void AllowSendPerformanceInfo(bool isActive) = 0;
    virtual void Send(std::shared_ptr<AnalyticsEvent> eventData) = 0;
    // Saves the profile and the queue to their files (nothing when there is no profile yet).
    virtual void OnStateCommit() = 0;
};

}  // namespace Kestrel::Analytics
