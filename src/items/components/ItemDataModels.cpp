/*
 * Fills the item data models from JSON. Each derived model first runs its base's ReadJson and then
 * reads its own keys, so a tool reads the common item fields, then the wearable ones, then its
 * own. ToolLevel stands outside that chain and reads one level's values. Texts arrive as a table
 * and entry pair, read into a temporary before a LocalizedString is built.
 */
#include "items/components/ItemDataModels.h"

#include <optional>

#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

namespace {

using Kestrel::Engine::ReadReference;

struct HintJson {
    std::string table;
    std::string entry;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("table", table);
        reader("entry", entry);
    }
};

}  // namespace

void ItemDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadReference(reader, "prefab", prefab);
    ReadReference(reader, "icon", icon);
    reader("hasLifetime", hasLifetime);
    ReadReference(reader, "collectVFX", collectVFX);
    // {"table": ..., "entry": ...}
    HintJson hintJson;
    reader("hint", hintJson);
    // One filled part is enough to replace the hint; with both empty it keeps the value it had.
    if (!hintJson.table.empty() || !hintJson.entry.empty()) {
        hint = Kestrel::Engine::LocalizedString(hintJson.table, hintJson.entry);
    }
}

void ResourceDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    // The qualified name calls the base version; a bare ReadJson would call this override again
    // without end.
    ItemDataModel::ReadJson(reader);
    reader("isUnlimited", isUnlimited);
    reader("shouldHideOnUI", shouldHideOnUI);
}

void WearableDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ItemDataModel::ReadJson(reader);
    reader("slot", slot);
    reader("holderKey", holderKey);
}

void ToolLevel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadReference(reader, "wearablePrefab", wearablePrefab);
    ReadReference(reader, "icon", icon);
    reader("performSpeed", performSpeed);
    reader("multiplier", multiplier);
    HintJson infoJson;
    reader("info", infoJson);
    // An info with neither part leaves the field untouched, as with the hint.
    if (!infoJson.table.empty() || !infoJson.entry.empty()) {
        info = Kestrel::Engine::LocalizedString(infoJson.table, infoJson.entry);
    }
}

void ToolDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WearableDataModel::ReadJson(reader);
    reader("performType", performType);
    reader("levels", levels);
    HintJson nameJson;
    reader("name", nameJson);
    if (!nameJson.table.empty() || !nameJson.entry.empty()) {
        name = Kestrel::Engine::LocalizedString(nameJson.table, nameJson.entry);
    }
}

}  // namespace Cobbleton::Items
