#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/AnimationCurveJson.h"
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
        if (table.empty() && entry.empty()) {
            return {};
        }
        return {Kestrel::Engine::TableReference(table), Kestrel::Engine::TableEntryReference(entry)};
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

using Kestrel::Engine::ReadCurve;

}  // namespace Cobbleton::Ui::Records
