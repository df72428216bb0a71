/*
 * Fills the equipment models from JSON, each type reading its own members and handing nested
 * objects to the reader. EquipmentDataModel lets its base read first, then adds the prefab, the
 * description and the levels. Localized texts go through ReadText, and asset keys pass through an
 * optional.
 */
#include "items/equipment/EquipmentDataModel.h"

#include <fmt/format.h>

#include "combat/modifications/IModificationData.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

namespace {

// {"table": ..., "entry": ...}; null or missing is no text.
void ReadText(const Kestrel::Json::Reader& reader, const char* name, Kestrel::Engine::LocalizedString& text) {
    // The early return leaves the caller's text as it was, so a default set beforehand survives.
    const auto* node = reader.Find(name);
    if (node == nullptr || node->is_null()) {
        return;
    }
    const Kestrel::Json::Reader member = reader.Member(name, *node);
    std::string table;
    std::string entry;
    member("table", table);
    member("entry", entry);
    text = Kestrel::Engine::LocalizedString(table, entry);
}

}  // namespace

void EquipmentLevelData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("bonus", bonus);
    // Each told apart by its "type"; a kind not registered fails the read.
    reader("modifications", modifications);
}

void NewEquipmentSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    // Starts empty, so without a value in the data the reference keeps the key it already has.
    std::optional<std::string> key;
    reader("sprite", key);
    if (key) {
        sprite.key = *key;
    }
}

void EquipmentDescription::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadText(reader, "name", name);
    ReadText(reader, "description", description);
    reader("shouldOpenNewEquipmentWindow", shouldOpenNewEquipmentWindow);
    reader("newEquipmentWindowSettings", newEquipmentWindowSettings);
}

void EquipmentDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WearableDataModel::ReadJson(reader);
    std::optional<std::string> key;
    reader("wearablePrefab", key);
    if (key) {
        wearablePrefab.key = *key;
    }
    reader("shouldAutoEquip", shouldAutoEquip);
    reader("description", description);
    reader("levels", levels);
}

void EquipmentDataModel::UpdateLevels() {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Overwrites whatever id was read: levels[0] becomes "Level 1" and levels[2] "Level 3".
        // After a reorder the ids match the positions again only once this has run.
        levels[i].id = fmt::format("Level {0}", i + 1);
    }
}

void EquipmentDataState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataState::ReadJson(reader);
    reader("model", model);
    reader("level", level);
    reader("worn", worn);
}

}  // namespace Cobbleton::Items
