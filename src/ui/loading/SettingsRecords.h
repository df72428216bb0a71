/*
 * Reads localized strings and animation curves from JSON by way of small records, then converts
 * these to engine types. Each read function fills an optional first and writes the output just
 * when a value was found, so a caller's defaults survive a missing field.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/json/Reader.h"

// Readers for the pieces of the screens' settings assets: localized strings as {"table", "entry"} and
// curves as their keys [{"time", "value", "inTangent", "outTangent"}].
namespace Cobbleton::Ui::Records {

struct LocalizedStringRecord {
    std::string table;
    std::string entry;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("table", table);
        reader("entry", entry);
    }
    Kestrel::Engine::LocalizedString ToString() const {
        // Two empty names give a default LocalizedString; if just one is empty, the references are
        // still built.
        if (table.empty() && entry.empty()) {
            return {};
        }
        return {Kestrel::Engine::TableReference(table), Kestrel::Engine::TableEntryReference(entry)};
    }
};

struct KeyRecord {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("time", time);
        reader("value", value);
        reader("inTangent", inTangent);
        reader("outTangent", outTangent);
    }
};

inline void ReadLocalized(const Kestrel::Json::Reader& reader, std::string_view name,
                          Kestrel::Engine::LocalizedString& out) {
    std::optional<LocalizedStringRecord> record;
    reader(name, record);
    if (record) {
        out = record->ToString();
    }
}

inline void ReadCurve(const Kestrel::Json::Reader& reader, std::string_view name, Kestrel::Engine::AnimationCurve& out) {
    std::optional<std::vector<KeyRecord>> keys;
    reader(name, keys);
    if (!keys) {
        return;
    }
    std::vector<Kestrel::Engine::Keyframe> frames;
    frames.reserve(keys->size());
    for (const auto& key : *keys) {
        Kestrel::Engine::Keyframe frame;
        frame.time = key.time;
        frame.value = key.value;
        frame.inTangent = key.inTangent;
        frame.outTangent = key.outTangent;
        frames.push_back(frame);
    }
    // An empty key list counts as present and replaces the curve with one without keys, unlike a
    // missing list, which leaves it alone. Keys are passed on in the order they were read, with no
    // sorting here.
    out = Kestrel::Engine::AnimationCurve(std::move(frames));
}

}  // namespace Cobbleton::Ui::Records
