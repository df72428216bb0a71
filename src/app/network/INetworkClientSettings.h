#pragma once

#include <cstddef>

#include "app/network/LogLevel.h"
#include "app/network/NetworkConstants.h"
#include "app/network/RetrySettings.h"

namespace Kestrel::NetworkClient {

class INetworkClientSettings {
public:
    virtual ~INetworkClientSettings() = default;
    virtual Net::RetrySettings RetrySettings() const = 0;
    virtual Net::LogLevel LogLevel() const = 0;
    // The most bytes a gzip answer may inflate to; beyond it the request fails.
    virtual std::size_t MaxDecompressedBytes() const = 0;
    // The most bytes an answer may bring, as sent (compressed or not); beyond it the request fails as
    // a data-processing failure while the answer arrives.
    virtual std::size_t MaxResponseBytes() const = 0;
};

}  // namespace Kestrel::NetworkClient
