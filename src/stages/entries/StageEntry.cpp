/*
 * Converts a stage entry to and from JSON: the entry point is written by name and read back as
 * either a name or an integer index. Both directions rest on one name table whose order must match
 * the enum's numeric values, because a position in it is cast straight to the enum and back.
 */
#include "stages/entries/StageEntry.h"

#include <array>

#include "platform/json/Json.h"
#include "platform/json/JsonException.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

namespace {

constexpr std::array<std::string_view, 10> EntryPointNames = {
    "Default", "Point1", "Point2", "Point3", "Point4", "Point5", "Point6", "Point7", "Point8", "Point9",
};

}  // namespace

std::string_view ToString(EntryPoint entry) {
    const auto index = static_cast<std::size_t>(entry);
    return index < EntryPointNames.size() ? EntryPointNames[index] : std::string_view();
}

std::optional<EntryPoint> ParseEntryPoint(std::string_view name) {
    for (std::size_t i = 0; i < EntryPointNames.size(); ++i) {
        if (EntryPointNames[i] == name) {
            return static_cast<EntryPoint>(i);
        }
    }
    return std::nullopt;
}

void StageEntry::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("entry", std::string(ToString(entry)));
}

void StageEntry::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    const Kestrel::Json::OrderedJson* value = reader.Find("entry");
    // An absent or null entry is not an error: the field keeps the value it had before the read.
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (value->is_string()) {
        if (auto parsed = ParseEntryPoint(value->get_ref<const std::string&>())) {
            entry = *parsed;
            return;
        }
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        // The index must lie inside the table: 3 gives Point3, while -1 and 10 fall through to the
        // exception.
        if (number >= 0 && number < static_cast<std::int64_t>(EntryPointNames.size())) {
            entry = static_cast<EntryPoint>(number);
            return;
        }
    }
    throw Kestrel::Json::JsonException("Unknown entry point " + value->dump(), reader.Path() + "/entry");
}

}  // namespace Cobbleton::Stages
