/*
 * Lets gameplay code report what happened without knowing the analytics service or how a record is
 * built. Start-up goes through InitializeAsync, and IsInitialized tells whether it has been done.
 * The Send operations return nothing, so a caller learns neither success nor failure and can't
 * base game logic on the outcome. All operations are pure virtual, so adding one here obliges
 * every concrete implementation to define it.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/api/AnalyticsEvent.h"
#include "app/interfaces/ILogger.h"
#include "items/components/CountedItems.h"
#include "items/records/ItemSourceType.h"
#include "items/records/SpendResourceType.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "ui/WindowTrigger.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Analytics {

// A forward declaration is enough because the type appears here only as a reference. Code that
// builds or reads a config needs its full definition.
class AnalyticsConfig;

// The game's analytics: one operation per kind of gameplay moment. Callers pass what they know;
// the sender adds the context (stage, the player's tile and health, the current quest).
// Window operations take the window's class name as its id.
class IAnalyticEventsSender {
public:
    // Virtual so that deleting an implementation through a pointer to this interface runs its own
    // destructor.
    virtual ~IAnalyticEventsSender() = default;

    virtual bool IsInitialized() const = 0;
    // The config is passed by reference into asynchronous work, so keep it alive until the
    // returned task has finished.
    virtual Kestrel::Task<> InitializeAsync(const AnalyticsConfig& config) = 0;
    // The count and the balance are both plain integers, so swapping them compiles without
    // complaint. An absent origin is std::nullopt, which stays distinct from an empty text.
    virtual void SendResourcesAdd(std::string id, int count, Items::ItemSourceType type,
                                  std::optional<std::string> originId, int balance) = 0;
    virtual void SendResourcesRemove(std::string id, int count, Items::SpendResourceType type,
                                     std::optional<std::string> productId, int balance) = 0;
    virtual void SendEquipmentAdd(std::string equipmentId, Items::ItemSourceType sourceType,
                                  std::optional<std::string> originId) = 0;
    // Being a map, the set holds at most one entity per slot and is walked in slot order, whatever
    // order the caller filled it in.
    virtual void SendEquipmentSetup(const std::map<Units::WearableSlot, Kestrel::Ecs::Entity>& equipments,
                                    Units::RequestType type) = 0;
    virtual void SendEquipmentUpgrade(std::string equipmentId, int level,
                                      const std::vector<Items::CountedEntityItem>& price) = 0;
    virtual void SendToolAdd(std::string toolId, Items::ItemSourceType type,
                             std::optional<std::string> originId) = 0;
    virtual void SendInitialGameSettings() = 0;
    virtual void SendGameSettingsChange() = 0;
    virtual void SendTileUnlock(std::string tileId, const std::vector<Items::CountedEntityItem>& price) = 0;
    // One operation serves both directions: the flag tells showing from hiding. The variables come
    // by value, so the implementation may add to them without touching the caller's map.
    virtual void SendTileBuildingZoneShow(std::string tileId, bool show,
                                          Kestrel::Analytics::AnalyticsMap variables) = 0;
    virtual void SendInhabitantSave(std::string inhabitantId) = 0;
    virtual void SendChestOpen(std::string chestId, Kestrel::Engine::Vector3 position) = 0;
    virtual void SendTeleportUse(std::string teleportId) = 0;
    virtual void SendChop(std::string resourceContainerId, Kestrel::Engine::Vector3 position) = 0;
    virtual void SendBuildingUpgrade(std::string buildingId, int step) = 0;
    virtual void SendLocationLoading(std::string id, std::string step) = 0;
    virtual void SendLocationOpen(std::string id) = 0;
    virtual void SendLocationClose() = 0;
    virtual void SendQuestTrack(std::string questId) = 0;
    virtual void SendQuestStart(std::string questId) = 0;
    virtual void SendMovingToLocation(std::string toLocationId, float duration) = 0;
    // Game time and real time are both floats, with only their order to tell them apart: game time
    // first.
    virtual void SendQuestComplete(std::string questId, float gameTimeDuration, float realTimeDuration) = 0;
    virtual void SendPlayerDeath(std::string enemyId, App::EnemyLogType enemyType, int activeEnemyCount,
                                 Kestrel::Engine::Vector3 position) = 0;
    // Receives the enemy's entity instead of an id, so the call belongs at a point where the
    // entity and its components can still be read.
    virtual void SendEnemyDeath(Kestrel::Ecs::Entity enemy, Kestrel::Engine::Vector3 coordinates,
                                std::string weapon) = 0;
    virtual void SendEnterBattle() = 0;
    // A list of name and number pairs, not a map: it keeps the caller's order, and the same name
    // may appear twice. An empty list is a valid argument.
    virtual void SendEndBattle(const std::vector<std::pair<std::string, int>>& enemies) = 0;
    virtual void SendTurretStart(std::string turretId) = 0;
    virtual void SendTurretEnd(std::string turretId, float duration) = 0;
    virtual void SendPrivacyClose() = 0;
    virtual void SendStartComicsEvent(std::string comicsId) = 0;
    virtual void SendFinishComicsEvent(std::string comicsId, bool isSkipped) = 0;
    virtual void SendStepCompleteComicsEvent(std::string comicsId, int step) = 0;
    virtual void SendToolUpgrade(std::string id, int level, const std::vector<Items::CountedEntityItem>& price) = 0;
    virtual void SendRespawn() = 0;
    virtual void SendWindowOpen(std::string windowId, Kestrel::Ui::WindowTrigger openTrigger) = 0;
    virtual void SendWindowClose(std::string windowId, Kestrel::Ui::WindowTrigger closeTrigger) = 0;
    // Carries only the trigger, so the caller need not know which windows are open.
    virtual void SendAllWindowClose(Kestrel::Ui::WindowTrigger closeTrigger) = 0;
    virtual void SendMenuSliderUse(std::string windowId, std::string itemId, int count) = 0;
    virtual void SendInhabitantUpgrade(std::string inhabitantId, int level) = 0;
    virtual void SendCarriageUpgrade(std::string carriageId, int level) = 0;
    virtual void SendCarriageUpgradeStart(std::string carriageId, int level,
                                          const std::vector<Items::CountedEntityItem>& price) = 0;
};

}  // namespace Cobbleton::Analytics
