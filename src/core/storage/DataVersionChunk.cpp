/*
 * Stores the version chunk as the single JSON member "dataVersion"; reading and writing must use
 * the same name.
 */
#include "core/storage/DataVersionChunk.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel {

void DataVersionChunk::WriteJson(Json::Writer& writer) const {
    writer("dataVersion", dataVersion);
}

void DataVersionChunk::ReadJson(const Json::Reader& reader) {
    reader("dataVersion", dataVersion);
}

}  // namespace Kestrel
