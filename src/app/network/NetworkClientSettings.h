#pragma once

#include <cstdint>
#include <string_view>

#include "app/network/INetworkClientSettings.h"
#include "core/assets/DataAsset.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel::NetworkClient {

// Settings of a network client: a settings file of the content pack ("type": "NetworkClientSettings");
// members it leaves out keep the defaults below.
class NetworkClientSettings final : public DataAsset, public INetworkClientSettings {
public:
    static constexpr std::string_view TypeName = "NetworkClientSettings";
    static constexpr std::int64_t DefaultMaxDecompressedBytes = 64LL * 1024 * 1024;
    // A few times the largest save snapshot the game exchanges (about 10 MB).
    static constexpr std::int64_t DefaultMaxResponseBytes = 32LL * 1024 * 1024;

    Net::RetrySettings retrySettings;
    Net::LogLevel logLevel = Net::LogLevel::Normal;
    // Non-positive values mean the default.
    std::int64_t maxDecompressedBytes = DefaultMaxDecompressedBytes;
    std::int64_t maxResponseBytes = DefaultMaxResponseBytes;

    Net::RetrySettings RetrySettings() const override { return retrySettings; }
    Net::LogLevel LogLevel() const override { return logLevel; }
    std::size_t MaxDecompressedBytes() const override;
    std::size_t MaxResponseBytes() const override;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel::NetworkClient
