/*
 * Reads the player's unit model, its levels and its saved state from JSON; the types with a base
 * let it read from the same reader first and then add their own fields.
 */
#include "units/player/PlayerUnitData.h"

#include <fmt/format.h>

#include "core/assets/DataAssetFields.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Units {

void PlayerLevel::ReadJson(const Kestrel::Json::Reader& reader) {
    Level::ReadJson(reader);
    reader("battleHealthRegen", battleHealthRegen);
    reader("idleHealthRegen", idleHealthRegen);
    // The JSON nests the item and its count under "price", while PlayerLevel keeps them as two
    // flat fields, so this local type mirrors the nested shape and is unpacked below.
    struct Price {
        App::ModelLink<Items::ItemDataModel> itemData;
        int count = 0;
        void ReadJson(const Kestrel::Json::Reader& priceReader) {
            priceReader("itemData", itemData);
            priceReader("count", count);
        }
    } price;
    reader("price", price);
    priceItem = price.itemData;
    priceCount = price.count;
}

// A new model starts with one default level.
PlayerUnitDataModel::PlayerUnitDataModel() : levels(1) {}

// The pointers lead into the levels vector, so they must not be kept across a change to it, such
// as another ReadJson.
std::vector<const Level*> PlayerUnitDataModel::Levels() const {
    std::vector<const Level*> result;
    result.reserve(levels.size());
    for (const PlayerLevel& level : levels) {
        result.push_back(&level);
    }
    return result;
}

void PlayerUnitDataModel::UpdateLevels() {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Ids follow the position, counted from one: index 0 becomes "Level 1". After a reorder
        // they are stale until this runs again.
        levels[i].id = fmt::format("Level {}", i + 1);
    }
}

void PlayerUnitDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    UnitDataModel::ReadJson(reader);
    reader("state", state);
    ReadAssetReference(reader, "unitPrefab", unitPrefab);
    reader("levels", levels);
}

void EquipmentDataStateEntry::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("uid", uid);
    reader("model", model);
    reader("level", level);
    reader("worn", worn);
}

void ToolDataStateEntry::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("uid", uid);
    reader("model", model);
    reader("level", level);
}

void PlayerUnitDataState::ReadJson(const Kestrel::Json::Reader& reader) {
    UnitDataState::ReadJson(reader);
    reader("player", player);
    reader("equipment", equipment);
    reader("tools", tools);
    reader("oncePickedUpEquipment", oncePickedUpEquipment);
}

}  // namespace Cobbleton::Units
