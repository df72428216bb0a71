#pragma once

#include <string>

#include "analytics/api/IAnalyticsSettings.h"
#include "core/assets/DataAsset.h"

namespace Kestrel::Analytics {

// The settings asset: one address for events and the profile (the backend replaces both).
struct AnalyticsSettings final : DataAsset, IAnalyticsSettings {
    std::string url;
    Analytics::ProfilePropertiesOptions profilePropertiesOptions;
    int maxEventCount = 1;
    // Seconds.
    float retryDelay = 3;

    std::string Url() const override { return url; }
    std::string ProfileUrl() const override { return url; }
    Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const override { return profilePropertiesOptions; }
    int MaxEventCount() const override { return maxEventCount; }
    float RetryDelay() const override { return retryDelay; }

    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel::Analytics
