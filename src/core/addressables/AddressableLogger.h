#pragma once

#include <memory>

#include "core/addressables/IAddressableLogger.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Logging {

// Writes each statistic to the client log as one line: the message, a blank, the record's compact
// JSON ("Finish download content {"keys":["Map"],"total_size":"1.5 KB",...}").
class AddressableLogger final : public IAddressableLogger {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IClientLogger>>;

    explicit AddressableLogger(std::shared_ptr<IClientLogger> clientLogger);
    void LogDownloadStatistic(std::string_view message,
                              const AddressableDownloadStatistic& statistic) override;

private:
    std::shared_ptr<IClientLogger> clientLogger;
};

}  // namespace Kestrel::AddressableAssets::Logging
