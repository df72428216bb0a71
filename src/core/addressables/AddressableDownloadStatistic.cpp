/*
 * Collects the raw figures of a download attempt and derives the readable ones from them on
 * demand. Start and Stop bound the measured time, while the setters overwrite the byte count and
 * the percentage. Speed, Time and Progress store nothing: each call computes from the current
 * fields, so a stopwatch still running gives values up to that moment. WriteJson gathers
 * everything and leaves out whatever has no value yet.
 */
#include "core/addressables/AddressableDownloadStatistic.h"

#include <cstdio>

#include "core/MathUtil.h"
#include "core/addressables/BytesToNotationConverter.h"
#include "platform/json/Writer.h"

namespace Kestrel::AddressableAssets::Logging {

AddressableDownloadStatistic::AddressableDownloadStatistic(std::vector<std::string> keys,
                                                           std::vector<std::string> bundles,
                                                           std::int64_t totalBytes, std::int32_t retry)
    : keys(std::move(keys)), bundles(std::move(bundles)), totalBytes(totalBytes), retry(retry) {}

void AddressableDownloadStatistic::Start() {
    stopwatch = Stopwatch::StartNew();
}

void AddressableDownloadStatistic::Stop() {
    // Without an earlier Start there is no stopwatch, and the call does nothing.
    if (stopwatch) {
        stopwatch->Stop();
    }
}

void AddressableDownloadStatistic::SetOperationPercentComplete(float percent) {
    // The fraction is cut, not rounded: 0.755 becomes 75.
    operationPercent = static_cast<std::int32_t>(percent * 100);
}

std::optional<std::string> AddressableDownloadStatistic::Speed() const {
    if (!stopwatch) {
        return std::nullopt;
    }
    const std::int64_t milliseconds = stopwatch->ElapsedMilliseconds();
    // Within this range the whole seconds below would be 0, and the division by them would fail.
    if (milliseconds > -1000 && milliseconds < 1000) {
        return std::nullopt;
    }
    // Both divisions are on integers: 5,000,000 bytes in 2500 ms count as 2 s, so 2,500,000 bytes
    // per second.
    return MathUtil::ByteSizeToNotationWithSuffix(downloadedBytes / (milliseconds / 1000), 1) + "/s";
}

std::optional<std::string> AddressableDownloadStatistic::Time() const {
    if (!stopwatch) {
        return std::nullopt;
    }
    const std::int64_t seconds = stopwatch->ElapsedMilliseconds() / 1000;
    char text[16];
    // Days are dropped: 90061 s is 25 h 1 min 1 s and prints as "01:01:01". The remainders keep
    // each part to two digits, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return std::string(text);
}

std::optional<std::string> AddressableDownloadStatistic::Progress() const {
    if (downloadedBytes == 0 || totalBytes == 0) {
        return std::nullopt;
    }
    const auto percent = static_cast<std::int64_t>(static_cast<double>(downloadedBytes) /
                                                   static_cast<double>(totalBytes) * 100.0);
    // Tested after the cut to a whole number: 999 of 1000 bytes gives 99 and is shown, and a share
    // above 100 is shown too.
    if (percent == 100) {
        return std::nullopt;
    }
    return std::to_string(percent) + "%";
}

void AddressableDownloadStatistic::WriteJson(Json::Writer& writer) const {
    const BytesToNotationConverter notation;
    writer("keys", keys);
    // A zero count omits the key altogether, whereas total_size is written even when it is 0.
    if (downloadedBytes != 0) {
        writer.Key("downloaded_size");
        notation.WriteJson(writer, downloadedBytes);
    }
    writer.Key("total_size");
    notation.WriteJson(writer, totalBytes);
    writer("retry", retry);
    writer("operation_percent", operationPercent);
    writer("bundles_count", BundlesCount());
    if (const auto speed = Speed()) {
        writer("speed", *speed);
    }
    if (const auto time = Time()) {
        writer("time", *time);
    }
    if (const auto progress = Progress()) {
        writer("progress", *progress);
    }
}

std::string AddressableDownloadStatistic::ToJson() const {
    std::string text;
    Json::Writer writer(text, Json::DefaultSettings);
    writer.Object(*this);
    return text;
}

}  // namespace Kestrel::AddressableAssets::Logging
