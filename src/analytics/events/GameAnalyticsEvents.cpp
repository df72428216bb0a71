/*
 * Gives the game's events the JSON members of their records. The methods fill the WriteFields hook
 * that AnalyticsEvent::WriteJson calls, so they add members to an object that is already open and
 * must leave it open for the shared members that follow. Keys are literals, independent of the C++
 * field names: renaming a field leaves the record as it was, while editing a literal changes what
 * the receiver gets. Nested maps go through WriteMap, or through WriteAnalyticsMap when their
 * values are variants.
 */
#include "analytics/events/GameAnalyticsEvents.h"

#include "platform/json/Writer.h"

namespace Cobbleton::Analytics {
namespace {

// Writes a whole member, key included, whose value is an object in the map's own iteration order.
// With the name "price" and one entry "wood" of 5 it gives "price": {"wood": 5}; an empty map
// still gives the key, with {}. The object is closed again, so the caller can go on with members
// of the record itself.
template <class Map>
void WriteMap(Kestrel::Json::Writer& writer, std::string_view name, const Map& map) {
    writer.Key(name);
    writer.BeginObject();
    for (const auto& [key, value] : map) {
        writer.Key(key);
        writer.Value(value);
    }
    writer.EndObject();
}

}  // namespace

// Subclasses call this to put the id ahead of their own members, so a member added here shows up
// in their records too.
void ComicsEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("comicsId", comicsId);
}

void ResourcesAddEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("type", type);
    writer("origin", origin);
    writer("resource", resource);
    writer("amount", amount);
    writer("location", location);
    writer("balance", balance);
    writer("tile", tile);
}

void ResourcesRemoveEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    // The key is left out when there is no product, rather than written as null or an empty
    // string; the remaining members are written either way.
    if (product) {
        writer("product", *product);
    }
    writer("type", type);
    writer("resource", resource);
    writer("amount", amount);
    writer("location", location);
    writer("balance", balance);
    writer("tile", tile);
}

void EquipmentAddEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("type", type);
    writer("origin", origin);
    // The key differs in form from the field equipmentId, so a search for one does not find the
    // other.
    writer("equipment_id", equipmentId);
}

void EquipmentsSetupEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    WriteMap(writer, "equipments", equipments);
    // Lands beside "equipments", not inside it, because WriteMap has already closed the nested
    // object.
    writer("reason", reason);
}

void EquipmentUpgradeEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("id", id);
    writer("level", level);
    WriteMap(writer, "price", price);
}

void ToolAddEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("type", type);
    writer("origin", origin);
    writer("tool_id", toolId);
}

void GameSettingsEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("scale", scale);
    writer("sound", sound);
    writer("music", music);
    writer("vibration", vibration);
    writer("graphics", graphics);
}

void TileUnlockEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    WriteMap(writer, "resources", resources);
}

void TileBuildingZoneShowEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("show", show);
    // The values are variants, which WriteAnalyticsMap unpacks one by one. It writes only the
    // object, unlike WriteMap, so the key has to be written first.
    writer.Key("variables");
    Kestrel::Analytics::WriteAnalyticsMap(writer, variables);
}

void InhabitantSaveEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("inhabitant", inhabitant);
}

void ChestOpenEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("chest", chest);
    writer("coordinates", coordinates);
}

void TeleportUseEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("teleport", teleport);
}

void ChopEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("item", item);
    writer("amount", amount);
    writer("coordinates", coordinates);
}

void BuildingUpgradeEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("building", building);
    writer("step", step);
}

void LocationLoadingEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("step", step);
}

void LocationOpenEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
}

void LocationCloseEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("duration_gametime", durationGameTime);
}

void QuestTrackEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("quest", quest);
}

// Carries the quest alone, while QuestTrackEvent also names the location.
void QuestStartEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("quest", quest);
}

// Has two location keys in place of the usual "location", so code that groups records by that key
// does not see this one.
void MovingToLocationEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("from_location", fromLocation);
    writer("to_location", toLocation);
    writer("duration_gametime", durationGameTime);
}

void QuestCompleteEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("quest", quest);
    // Two separate figures, told apart by the key suffix alone; swapping the fields would still
    // give a well-formed record.
    writer("duration", duration);
    writer("duration_gametime", durationGameTime);
}

void PlayerDeathEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("quest", quest);
    writer("enemy_id", enemyId);
    writer("active_enemy", activeEnemy);
    writer("tile", tile);
    writer("coordinates", coordinates);
}

void KillEnemyEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("enemy_id", enemyId);
    writer("tile", tile);
    writer("coordinates", coordinates);
    writer("weapon", weapon);
}

void StartBattleEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("hp", hp);
}

void EndBattleEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("hp", hp);
    writer("total_hp", totalHp);
    // An empty map still leaves "enemies": {} in the record, so the key is present after every
    // battle.
    WriteMap(writer, "enemies", enemies);
}

void TurretStartEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("turret", turret);
}

void TurretEndEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("turret", turret);
    writer("duration", duration);
}

void FinishComicsEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    // The override replaces the base method, so without this call the record would lose
    // "comicsId". Calling it first keeps the id ahead of "is_skipped".
    ComicsEvent::WriteFields(writer);
    writer("is_skipped", isSkipped);
}

void StepCompleteComicsEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    // Same pattern as above: the id comes from the base, then the step is added.
    ComicsEvent::WriteFields(writer);
    writer("step", step);
}

void ToolUpgradeEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("id", id);
    writer("level", level);
    WriteMap(writer, "price", price);
}

void RespawnEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("tile", tile);
    writer("coordinates", coordinates);
}

void WindowOpenEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("id", id);
    writer("open_trigger", openTrigger);
}

void WindowCloseEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    writer("id", id);
    writer("close_trigger", closeTrigger);
}

void MenuSliderUseEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("location", location);
    // The record holds two ids: "window_id" from windowId and "id" from the event's own id field.
    writer("window_id", windowId);
    writer("id", id);
    writer("status", status);
    writer("balance", balance);
}

void InhabitantUpgradeEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("inhabitant", inhabitant);
    writer("level", level);
}

// The id goes out as "shelter_id" although the event is named after the carriage; the start event
// below uses the same key, so the two can be matched.
void CarriageUpgradeEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("shelter_id", shelterId);
    writer("level", level);
}

void CarriageUpgradeStartEvent::WriteFields(Kestrel::Json::Writer& writer) const {
    writer("shelter_id", shelterId);
    writer("level", level);
    // The price is what sets this record apart from CarriageUpgradeEvent, whose members are
    // otherwise the same.
    WriteMap(writer, "price", price);
}

}  // namespace Cobbleton::Analytics
