#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel::AddressableAssets::Logging {

// What one attempt of a download fetched and how it went: the keys asked for, the bundles that had
// to be fetched and their size, the progress, the time taken and the speed. Written as JSON
// (WriteJson) with snake_case names and sizes in byte notation; never read back.
class AddressableDownloadStatistic {
public:
    AddressableDownloadStatistic(std::vector<std::string> keys, std::vector<std::string> bundles,
                                 std::int64_t totalBytes, std::int32_t retry);

    // A new stopwatch, started (replacing an earlier one).
    void Start();
    void Stop();
    void SetDownloadedBytes(std::int64_t bytes) { downloadedBytes = bytes; }
    // `percent` is a fraction from 0 to 1.
    void SetOperationPercentComplete(float percent);

    const std::vector<std::string>& Keys() const { return keys; }
    const std::vector<std::string>& Bundles() const { return bundles; }
    std::int64_t DownloadedBytes() const { return downloadedBytes; }
    std::int64_t TotalBytes() const { return totalBytes; }
    std::int32_t Retry() const { return retry; }
    std::int32_t OperationPercent() const { return operationPercent; }
    bool HasStopwatch() const { return stopwatch.has_value(); }

    std::int32_t BundlesCount() const { return static_cast<std::int32_t>(bundles.size()); }
    // Bytes per whole second elapsed, as "2.4 MB/s"; none before the first second.
    std::optional<std::string> Speed() const;
    // The elapsed time as "HH:mm:ss" (hours of the day).
    std::optional<std::string> Time() const;
    // Downloaded of total as "42%"; none when either is 0 or the share is exactly 100.
    std::optional<std::string> Progress() const;

    void WriteJson(Json::Writer& writer) const;
    // The compact JSON form.
    std::string ToJson() const;

private:
    // The keys of the request, each once, in the order first given.
    std::vector<std::string> keys;
    std::vector<std::string> bundles;
    std::int64_t downloadedBytes = 0;
    std::int64_t totalBytes = 0;
    std::int32_t retry = 0;
    std::optional<Stopwatch> stopwatch;
    std::int32_t operationPercent = 0;
};

}  // namespace Kestrel::AddressableAssets::Logging
