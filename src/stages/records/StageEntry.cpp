/*
 * Converts arrival points between enum, name and number, and saves a stage entry with the point
 * written by name.
 */
#include "stages/records/StageEntry.h"

#include <array>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

namespace {

// The position in this table is the enum value, so "Point3" must stay at index 3 and a new point
// must be added to both in the same order.
constexpr std::array<std::string_view, 10> EntryPointNames = {
    "Default", "Point1", "Point2", "Point3", "Point4", "Point5", "Point6", "Point7", "Point8", "Point9"};

}  // namespace

// A negative value becomes a huge index after the cast, so the single comparison also catches it
// and yields an empty view.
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
    writer("entry", ToString(entry));
}

// A missing or null "entry" leaves the current value untouched.
void StageEntry::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    const Kestrel::Json::OrderedJson* node = reader.Find("entry");
    if (node == nullptr || node->is_null()) {
        return;
    }
    const Kestrel::Json::Reader member = reader.Member("entry", *node);
    if (node->is_string()) {
        const auto& name = node->get_ref<const std::string&>();
        if (const auto parsed = ParseEntryPoint(name)) {
            entry = *parsed;
            return;
        }
        member.Fail("unknown entry point \"" + name + "\"");
    }
    int number = 0;
    member.Read(number);
    // The range is tested before the cast: 9 becomes Point9, 10 is refused.
    if (number < 0 || number >= static_cast<int>(EntryPointNames.size())) {
        member.Fail("entry point out of range");
    }
    entry = static_cast<EntryPoint>(number);
}

}  // namespace Cobbleton::Stages
