/*
 * Turns a download statistic into one text line and hands it to the shared client logger, which
 * must be present because it is called without a null check.
 */
#include "core/addressables/AddressableLogger.h"

#include <string>

#include "core/addressables/AddressableDownloadStatistic.h"

namespace Kestrel::AddressableAssets::Logging {

AddressableLogger::AddressableLogger(std::shared_ptr<IClientLogger> clientLogger)
    : clientLogger(std::move(clientLogger)) {}

void AddressableLogger::LogDownloadStatistic(std::string_view message,
                                             const AddressableDownloadStatistic& statistic) {
    std::string line(message);
    line += ' ';
    line += statistic.ToJson();
    clientLogger->Log(line);
}

}  // namespace Kestrel::AddressableAssets::Logging
