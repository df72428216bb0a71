/*
 * Plain data holders for what the game reports to analytics, one class per kind of occurrence.
 * Calling code creates a record and fills its public fields; Name() then supplies the event's
 * fixed name, and WriteFields puts the fields into a JSON writer. WriteFields is protected, so
 * code outside the hierarchy reaches it by way of the AnalyticsEvent base. The classes have no
 * constructors or setters that check input, so the caller must fill a record completely before
 * handing it on. The names come from string literals, so the returned views stay valid for the
 * whole run.
 */
#pragma once

// The game's analytics event records. Each writes its fields under their wire names, in order;
// a null text is written as null (only "product" is left out instead).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/api/AnalyticsEvent.h"

namespace Cobbleton::Analytics {

// Item id to count, in the order given.
using CountMap = std::vector<std::pair<std::string, std::int32_t>>;
using TextMap = std::vector<std::pair<std::string, std::string>>;

// The base of the comics events.
class ComicsEvent : public Kestrel::Analytics::AnalyticsEvent {
public:
    // Declared once for the comics events, so StartComicsEvent needs no field of its own.
    std::string comicsId;

protected:
    // StartComicsEvent uses this version as it stands. FinishComicsEvent and
    // StepCompleteComicsEvent override it, and in C++ an override does not run the base version by
    // itself: comicsId reaches their output only if the override calls ComicsEvent::WriteFields or
    // writes the id itself.
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// The direction of a change lies in the event type: a gain is reported here, a loss through
// ResourcesRemoveEvent.
class ResourcesAddEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Resources Add"; }
    std::string type;
    // Optional, so a gain without an origin stays distinct from one whose origin is an empty
    // string.
    std::optional<std::string> origin;
    std::string resource;
    // Starts at 0, so a record whose amount was never set looks the same as a real change of zero.
    std::int32_t amount = 0;
    std::string location;
    // Nothing here ties balance to amount or computes one from the other; the caller must supply a
    // matching pair.
    std::int32_t balance = 0;
    std::string tile;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class ResourcesRemoveEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Resources Remove"; }
    // A consumer must allow for this key being absent, whereas origin in ResourcesAddEvent and
    // quest in PlayerDeathEvent keep their key when unset. An empty string is not the same as
    // unset: the optional treats it as a value.
    std::optional<std::string> product;
    std::string type;
    std::string resource;
    std::int32_t amount = 0;
    std::string location;
    std::int32_t balance = 0;
    std::string tile;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class EquipmentAddEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Equipment Add"; }
    std::string location;
    std::string type;
    std::optional<std::string> origin;
    std::string equipmentId;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// The class name is plural, the reported name singular. The string from Name() is what reaches the
// data, so renaming the class changes nothing there, while editing the string splits the event's
// history in two.
class EquipmentsSetupEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Equipment Setup"; }
    std::string location;
    // Being a vector, it accepts the same first text twice: pushing {"head", "cap"} and then
    // {"head", "helm"} leaves two entries, so replace an old pair instead of adding another.
    TextMap equipments;
    std::string reason;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class EquipmentUpgradeEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Equipment Upgrade"; }
    std::string location;
    std::string id;
    std::int32_t level = 0;
    // One entry per item id, for instance {{"wood", 20}, {"stone", 5}}. The vector does not merge:
    // pushing {"wood", 5} as well gives a second wood entry and not 25, so total the counts first.
    CountMap price;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class ToolAddEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Tool Add"; }
    std::string location;
    std::string type;
    std::optional<std::string> origin;
    std::string toolId;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// The settings travel as text, even those that sound like switches or numbers. The caller converts
// them and has to keep one spelling per value, or equal settings will not group together.
class GameSettingsEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Game Settings"; }
    std::string scale;
    std::string sound;
    std::string music;
    std::string vibration;
    std::string graphics;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class TileUnlockEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Tile Unlock"; }
    std::string location;
    std::string tile;
    // Entries stay in the order they were pushed and are not sorted by id, so two unlocks with the
    // same cost can list it differently.
    CountMap resources;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class TileBuildingZoneShowEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Tile Building Zone Show"; }
    std::string location;
    std::string tile;
    // Tells the two directions apart: the event is named "Tile Building Zone Show" for false as
    // well, so a count by name alone mixes both.
    bool show = false;
    Kestrel::Analytics::AnalyticsMap variables;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class InhabitantSaveEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Inhabitant Save"; }
    std::string location;
    std::string inhabitant;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class ChestOpenEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Chest Open"; }
    std::string location;
    std::string tile;
    std::string chest;
    // One ready-made text, not separate numbers, so the caller does the formatting. Chop, death,
    // kill and respawn events carry the same kind of field and need the same format to be
    // comparable.
    std::string coordinates;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class TeleportUseEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Teleport Use"; }
    std::string location;
    std::string teleport;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class ChopEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Chop"; }
    std::string location;
    std::string tile;
    std::string item;
    std::int32_t amount = 0;
    std::string coordinates;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class BuildingUpgradeEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Building Upgrade"; }
    std::string location;
    std::string building;
    std::int32_t step = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class LocationLoadingEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Location Loading"; }
    std::string location;
    // A text here, but a number in BuildingUpgradeEvent and StepCompleteComicsEvent, so shared
    // handling of "step" cannot assume one type.
    std::string step;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class LocationOpenEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Location Open"; }
    std::string location;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class LocationCloseEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Location Close"; }
    std::string location;
    // 64 bits wide, while durationGameTime in MovingToLocationEvent and QuestCompleteEvent has 32.
    // A value of 3,000,000,000 fits here but not there, so do not pass this one through a
    // std::int32_t.
    std::int64_t durationGameTime = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class QuestTrackEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Quest Track"; }
    std::string location;
    std::string quest;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class QuestStartEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Quest Start"; }
    std::string quest;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class MovingToLocationEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Moving To Location"; }
    std::string fromLocation;
    std::string toLocation;
    // Holds at most 2,147,483,647. Assigning from a 64-bit value converts implicitly, so the
    // caller has to make sure that it fits.
    std::int32_t durationGameTime = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class QuestCompleteEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Quest Complete"; }
    std::string quest;
    // duration and durationGameTime are two separate measures of the same quest; neither is
    // derived from the other, so both must be set.
    std::int32_t duration = 0;
    std::int32_t durationGameTime = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// Reported as "Game Over", not under the class name; that is the string to look for in collected
// data.
class PlayerDeathEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Game Over"; }
    std::string location;
    // Unset is a legal state: a death with no quest to name. In QuestStartEvent the quest is a
    // plain string and has to be filled.
    std::optional<std::string> quest;
    std::string enemyId;
    std::int32_t activeEnemy = 0;
    std::string tile;
    std::string coordinates;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class KillEnemyEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Kill Enemy"; }
    std::string location;
    std::string enemyId;
    std::string tile;
    std::string coordinates;
    std::string weapon;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class StartBattleEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Start Battle"; }
    std::string location;
    std::string tile;
    std::int32_t hp = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// Shares no battle id with StartBattleEvent, so the two can be paired only by location, tile and
// order of arrival.
class EndBattleEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "End Battle"; }
    std::string location;
    std::string tile;
    std::int32_t hp = 0;
    std::int32_t totalHp = 0;
    CountMap enemies;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class TurretStartEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Turret Start"; }
    std::string location;
    std::string turret;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class TurretEndEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Turret End"; }
    std::string location;
    std::string turret;
    // Carried by the end event, so the length can be read without finding the matching
    // TurretStartEvent.
    std::int32_t duration = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// Has neither fields nor a WriteFields override, so it sends only what the AnalyticsEvent base
// writes. The reported name begins with "Start", which the class name lacks.
class PrivacyCloseEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Start Privacy Close"; }
};

// Adds only a name; comicsId and its output come from ComicsEvent.
class StartComicsEvent final : public ComicsEvent {
public:
    std::string_view Name() const override { return "Comics Start"; }
};

class FinishComicsEvent final : public ComicsEvent {
public:
    std::string_view Name() const override { return "Comics Finish"; }
    // False unless set, so a caller that forgets it reports the comics as not skipped.
    bool isSkipped = false;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class StepCompleteComicsEvent final : public ComicsEvent {
public:
    std::string_view Name() const override { return "Comics Step Complete"; }
    std::int32_t step = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// Has the same fields as EquipmentUpgradeEvent. Only the event name tells a tool from a piece of
// equipment, so a mix-up of the two types compiles and shows up only in the data.
class ToolUpgradeEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Tool Upgrade"; }
    std::string location;
    std::string id;
    std::int32_t level = 0;
    CountMap price;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class RespawnEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Respawn"; }
    std::string location;
    std::string tile;
    std::string coordinates;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class WindowOpenEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "UI Window Open"; }
    std::string location;
    std::string id;
    std::string openTrigger;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class WindowCloseEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "UI Window Close"; }
    std::string location;
    std::string id;
    std::string closeTrigger;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class MenuSliderUseEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Menu Slider Use"; }
    std::string location;
    // windowId names the window and id the slider. Both are strings, so swapping them compiles
    // without complaint.
    std::string windowId;
    std::string id;
    std::int32_t status = 0;
    std::int32_t balance = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class InhabitantUpgradeEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Inhabitant Upgrade"; }
    std::string inhabitant;
    std::int32_t level = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

// Called a carriage in code but a shelter in the data, in the event name as well as in shelterId.
// CarriageUpgradeStartEvent follows the same split.
class CarriageUpgradeEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Shelter Upgrade"; }
    std::string shelterId;
    std::int32_t level = 0;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

class CarriageUpgradeStartEvent final : public Kestrel::Analytics::AnalyticsEvent {
public:
    std::string_view Name() const override { return "Shelter Upgrade Start"; }
    std::string shelterId;
    std::int32_t level = 0;
    // Travels with the start event only. CarriageUpgradeEvent has no price, so finding the cost of
    // a finished upgrade means matching the two through shelterId.
    CountMap price;

protected:
    void WriteFields(Kestrel::Json::Writer& writer) const override;
};

}  // namespace Cobbleton::Analytics
