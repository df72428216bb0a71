#pragma once

#include <cstdint>

#include "core/assets/DataAsset.h"

namespace Kestrel::AddressableAssets::Settings {

// How the addressable client retries and whether downloads keep statistics. One per game, an
// editor asset; a new asset has the defaults below.
class AddressableSettings : public DataAsset {
public:
    // Attempts of one request, the first included; below 1 still one attempt.
    std::int32_t retryCount = 1;
    // Seconds of pause before another attempt.
    float retryDelay = 1;
    bool collectStatistic = true;
    // Seconds between two progress entries of a running download.
    float sendStatisticDelay = 3;

    // retryDelay in milliseconds, truncated toward zero.
    std::int32_t RetryDelayMs() const { return static_cast<std::int32_t>(retryDelay * 1000); }

    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel::AddressableAssets::Settings
