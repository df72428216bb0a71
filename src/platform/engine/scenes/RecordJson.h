#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/scenes/AssetReference.h"
#include "platform/json/Reader.h"

// How data models and settings records write the engine's small value types; an absent or null
// member leaves the value as it is.
namespace Kestrel::Engine {

// The content key, as a text.
inline void ReadReference(const Kestrel::Json::Reader& reader, std::string_view name, AssetReference& reference) {
    std::optional<std::string> key;
    reader(name, key);
    if (key) {
        reference.key = *key;
    }
}

// {"table": ..., "entry": ...}; both empty leaves the text as it is.
inline void ReadLocalized(const Kestrel::Json::Reader& reader, std::string_view name, LocalizedString& text) {
    struct Record {
        std::string table;
        std::string entry;
        void ReadJson(const Kestrel::Json::Reader& r) {
            r("table", table);
            r("entry", entry);
        }
    };
    std::optional<Record> record;
    reader(name, record);
    if (record && (!record->table.empty() || !record->entry.empty())) {
        text = LocalizedString(TableReference(record->table), TableEntryReference(record->entry));
    }
}

// [r, g, b] or [r, g, b, a]; any other length is refused.
inline void ReadColor(const Kestrel::Json::Reader& reader, std::string_view name, Color& color) {
    std::optional<std::vector<float>> values;
    reader(name, values);
    if (!values) {
        return;
    }
    if (values->size() != 3 && values->size() != 4) {
        reader.Fail(fmt::format("\"{}\" needs three or four numbers", name));
    }
    color = {(*values)[0], (*values)[1], (*values)[2], values->size() == 4 ? (*values)[3] : 1.0f};
}

}  // namespace Kestrel::Engine
