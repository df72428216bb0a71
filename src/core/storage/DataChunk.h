#pragma once

#include <string>

#include "platform/json/JsonFwd.h"

namespace Kestrel {

// The base of every saved chunk: one JSON file of the local save, named by its key.
class DataChunk {
public:
    virtual ~DataChunk() = default;

    // The chunk's key, which is also its file name without extension ("data-version",
    // "stages/LOC_HOME").
    virtual std::string ContractKey() const = 0;
    // Fills a freshly created chunk that has no saved file.
    virtual void InitializeDefaults() {}
    // Whether a read error met while filling this chunk is handled (the member is then skipped).
    virtual bool HandleSerializationError(const Json::JsonException& error);

    // The chunk's members, in declaration order; the base adds none.
    virtual void WriteJson(Json::Writer& writer) const = 0;
    virtual void ReadJson(const Json::Reader& reader) = 0;
};

inline bool DataChunk::HandleSerializationError(const Json::JsonException&) {
    return false;
}

}  // namespace Kestrel
