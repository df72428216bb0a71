#pragma once

#include "app/network/IJsonConverter.h"

namespace Cobbleton::App {

// The JSON adapter of the ping's own client: the ping sends no body and never reads its answer, so
// any object serializes to no text and any text reads as the default value.
class PingServiceJsonConverter final : public Kestrel::NetworkClient::IJsonConverter {
public:
    std::string Serialize(const Kestrel::NetworkClient::Payload&) override { return {}; }
    void DeserializeCore(std::string_view, const Kestrel::NetworkClient::JsonReadTarget&) override {}
};

}  // namespace Cobbleton::App
