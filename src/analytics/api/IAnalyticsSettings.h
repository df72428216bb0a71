#pragma once

#include <string>

#include "analytics/api/ProfilePropertiesOptions.h"

namespace Kestrel::Analytics {

// The settings of the analytics service: where events and the profile go, and how it batches.
class IAnalyticsSettings {
public:
    virtual ~IAnalyticsSettings() = default;
    // The event address.
    virtual std::string Url() const = 0;
    // The profile address.
    virtual std::string ProfileUrl() const = 0;
    virtual Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const = 0;
    virtual int MaxEventCount() const = 0;
    // Seconds.
    virtual float RetryDelay() const = 0;
};

}  // namespace Kestrel::Analytics
