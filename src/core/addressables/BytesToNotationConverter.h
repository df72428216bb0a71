#pragma once

#include <cstdint>

#include "platform/json/JsonConverter.h"

namespace Kestrel::AddressableAssets::Logging {

// Writes a byte count in byte notation with 1 decimal place ("1.5 KB"). Write-only: reading throws
// NotImplementedException.
class BytesToNotationConverter final : public Json::JsonConverter<std::int64_t> {
public:
    bool CanRead() const override { return false; }
    void WriteJson(Json::Writer& writer, const std::int64_t& value) const override;
    void ReadJson(const Json::Reader& reader, std::int64_t& value) const override;
};

}  // namespace Kestrel::AddressableAssets::Logging
