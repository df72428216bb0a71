#pragma once

#include <string_view>

namespace Kestrel::AddressableAssets::Logging {

class AddressableDownloadStatistic;

// Receives the statistics of running downloads with "Start download content", "Progress download
// content", "Finish download content" or "Fail download content".
class IAddressableLogger {
public:
    virtual ~IAddressableLogger() = default;
    virtual void LogDownloadStatistic(std::string_view message,
                                      const AddressableDownloadStatistic& statistic) = 0;
};

}  // namespace Kestrel::AddressableAssets::Logging
