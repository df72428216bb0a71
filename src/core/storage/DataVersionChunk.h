#pragma once

#include <string>

#include "core/storage/DataChunk.h"

namespace Kestrel {

// The chunk "data-version": the save-data version the local save was written with.
class DataVersionChunk final : public DataChunk {
public:
    static constexpr const char* Key = "data-version";

    std::string ContractKey() const override { return Key; }
    void WriteJson(Json::Writer& writer) const override;
    void ReadJson(const Json::Reader& reader) override;

    std::string dataVersion;
};

}  // namespace Kestrel
