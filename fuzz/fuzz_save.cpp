// The save: single-record files, a chunk of the storage folder read back through the record
// converters, and a snapshot as the backend returns it.
#include "FuzzSupport.h"
#include "app/converters/SaveStateConverters.h"
#include "core/storage/RecordFile.h"
#include "core/storage/Snapshot.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "stages/records/StageStateChunk.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool attached = [] {
        Fuzz::QuietLog::Install();
        Cobbleton::App::AttachSaveStateConverters();
        return true;
    }();
    (void)attached;
    const auto text = Fuzz::Text(data, size);
    Fuzz::Refusable([&] {
        const std::string payload = RecordFile::Decode(text);
        Fuzz::Check(RecordFile::Decode(RecordFile::Encode(payload)) == payload, "a record file round-trips");
    });
    Fuzz::Refusable([&] {
        const Json::OrderedJson document = Json::Parse(text);
        Cobbleton::Stages::StageStateChunk chunk;
        Json::Reader(document, Json::StorageSettings).Populate(chunk);
        // What was read writes back and reads again.
        Cobbleton::Stages::StageStateChunk again;
        Json::Reader(Json::Parse(Json::Dump(Json::ToJson(chunk, Json::StorageSettings), Json::Formatting::Indented)),
                     Json::StorageSettings)
            .Populate(again);
    });
    Fuzz::Refusable([&] {
        const auto snapshot = Snapshot::Create(text, Json::StorageSettings);
        Fuzz::Check(Snapshot::Create(snapshot->ToJson(Json::Formatting::None), Json::StorageSettings)->Count() ==
                        snapshot->Count(),
                    "a snapshot reads back");
    });
    return 0;
}
