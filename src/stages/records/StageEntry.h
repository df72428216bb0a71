#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Stages {

// An arrival point of a stage.
enum class EntryPoint { Default = 0, Point1, Point2, Point3, Point4, Point5, Point6, Point7, Point8, Point9 };

// "Default", "Point1" ... "Point9".
std::string_view EntryPointName(EntryPoint entry);

// A place to arrive at: a stage and one of its arrival points. Saved as {"id", "entry"} with the
// entry point by name.
class StageEntry {
public:
    StageEntry() = default;
    StageEntry(std::string stageId, EntryPoint entryPoint) : id(std::move(stageId)), entry(entryPoint) {}

    std::string id;
    EntryPoint entry = EntryPoint::Default;

    bool operator==(const StageEntry&) const = default;

    void WriteJson(Kestrel::Json::Writer& writer) const;
    // Takes the entry point by name, or by its number as older saves wrote it.
    void ReadJson(const Kestrel::Json::Reader& reader);
};

}  // namespace Cobbleton::Stages
