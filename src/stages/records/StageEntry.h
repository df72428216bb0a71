#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Stages {

// An arrival point of a stage.
enum class EntryPoint : std::int32_t {
    Default = 0,
    Point1 = 1,
    Point2 = 2,
    Point3 = 3,
    Point4 = 4,
    Point5 = 5,
    Point6 = 6,
    Point7 = 7,
    Point8 = 8,
    Point9 = 9,
};

// "Default", "Point1" ... "Point9".
std::string_view ToString(EntryPoint entry);
std::optional<EntryPoint> ParseEntryPoint(std::string_view name);

// A place to arrive at: a stage and one of its arrival points. Saved as {"id", "entry"} with the
// entry point by name; reading also takes the entry point's number, which older data holds.
struct StageEntry {
    StageEntry() = default;
    StageEntry(std::string stageId, EntryPoint entryPoint) : id(std::move(stageId)), entry(entryPoint) {}

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    EntryPoint entry = EntryPoint::Default;

    friend bool operator==(const StageEntry&, const StageEntry&) = default;
};

}  // namespace Cobbleton::Stages
