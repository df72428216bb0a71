#pragma once

#include <cstdint>

#include "platform/json/JsonFwd.h"

namespace Kestrel::NetworkClient {

// The time-out of one attempt and how many times a request that could not connect is tried again.
struct RetrySettings {
    std::int32_t timeoutInSeconds = 3;
    std::int32_t networkRetryCount = 3;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);

    bool operator==(const RetrySettings&) const = default;
};

}  // namespace Kestrel::NetworkClient
