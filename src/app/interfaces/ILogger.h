/*
 * Declares the logging interfaces through which gameplay code reports what happened: general
 * events, battle, location and comics. Each is a separate abstract class, so a caller can depend
 * on just the group it reports to. The methods return nothing, so callers get no result back. Text
 * comes in as string views, which own nothing: an implementation that keeps an id after the call
 * must copy it.
 */
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Cobbleton::Items {
// Forward declarations are enough here because the interfaces take these types only by reference
// or pointer, or inside containers passed that way. Code that reads their members, or builds such
// a container, needs the full definitions.
struct CountedEntityItem;
struct CountedItem;
}  // namespace Cobbleton::Items

namespace Cobbleton::Combat {
struct EnemyUnitTemplate;
struct EnemyCreationData;
}  // namespace Cobbleton::Combat

namespace Kestrel::Ecs {
struct Entity;
}  // namespace Kestrel::Ecs

namespace Cobbleton::App {

// The gameplay event log: one readable developer line per notable gameplay event, written to the
// client log. Many lines start with the current stage id and, in parentheses, a tile id.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void LogFullPerformedResourceContainer(std::string_view id) = 0;
    virtual void LogSave(std::string_view reason) = 0;
    virtual void LogTeleportToStage(std::string_view stageId, std::string_view entryPoint) = 0;
    virtual void LogTeleportInStage(std::string_view entryPoint) = 0;
    // The reward is a reference, so a chest without one is reported with an empty list, unlike the
    // quest rewards below, which may be null.
    virtual void LogOpenChest(std::string_view chestId,
                              const std::vector<Items::CountedEntityItem>& reward) = 0;
    virtual void LogUpgradeTransformer(std::string_view id, int level) = 0;
    virtual void LogRescueInhabitant(std::string_view inhabitantId) = 0;
    // Count and capacity are both plain ints, as are other neighbouring numbers in these
    // interfaces; swapped arguments compile without a warning, so keep the order.
    virtual void LogRemoveResource(std::string_view id, int count, int inventoryCapacity,
                                   std::string_view reason) = 0;
    virtual void LogAddResource(std::string_view id, int count, int inventoryCapacity) = 0;
    virtual void LogCraftBuildingStopProducing(std::string_view id, std::string_view tileId,
                                               std::string_view reason) = 0;
    virtual void LogCraftBuildingStartProducing(std::string_view id, std::string_view tileId) = 0;
    virtual void LogQuestChainActivation(std::string_view id) = 0;
    virtual void LogQuestActivation(std::string_view questId, std::string_view chainId) = 0;
    // Null rewards are allowed: an absent collection adds nothing.
    virtual void LogQuestCompletion(std::string_view questId, std::string_view activeQuestId,
                                    const std::vector<Items::CountedItem>* instantReward,
                                    const std::vector<Items::CountedItem>* completeReward) = 0;
    virtual void LogQuestChainCompletion(std::string_view chainId, std::string_view questId) = 0;
    virtual void LogAutoEquip(std::string_view equipmentId) = 0;
    virtual void LogEquip(std::string_view equipmentId) = 0;
    virtual void LogUnequip(std::string_view equipmentId) = 0;
    virtual void LogOpenTile(std::string_view tileId) = 0;
    virtual void LogTurretDamage(std::string_view id, int damage) = 0;
    virtual void LogZoom(bool isZoomOut) = 0;
    virtual void LogMessage(std::string_view message) = 0;
};

// Tells OnPlayerDeath which sort of enemy dealt the blow; the enemy events themselves carry only
// ids.
enum class EnemyLogType { Melee = 0, Range = 1, Boss = 2 };

class IBattleLogger {
public:
    virtual ~IBattleLogger() = default;
    virtual void OnEnemyAggression(std::string_view id, std::string_view tileId) = 0;
    virtual void OnEnemyAttack(std::string_view id, std::string_view tileId, int damage) = 0;
    virtual void OnEnemyChase(std::string_view id, std::string_view tileId) = 0;
    virtual void OnEnemyLostTarget(std::string_view id, std::string_view tileId) = 0;
    virtual void OnEnemyDeath(std::string_view id, std::string_view tileId, int lethalDamage, int hpLost) = 0;
    virtual void OnPlayerRegenStart(int amount) = 0;
    virtual void OnPlayerRegenFinish(int amount) = 0;
    virtual void OnPlayerDeath(std::string_view enemyId, EnemyLogType type, int lethalDamage, int hpLost) = 0;
    virtual void OnPlayerEnterBattle() = 0;
    virtual void OnPlayerEndBattle() = 0;
    // Takes the enemy's template where the other battle events take an id, so the implementation
    // picks what to print from it.
    virtual void OnPlayerAttack(const Combat::EnemyUnitTemplate& enemy, int damage) = 0;
};

class ILocationLogger {
public:
    virtual ~ILocationLogger() = default;
    virtual void OnPlayerSpawn() = 0;
    // Each pair joins one enemy's creation data with an int. The list and the spawn point are
    // borrowed for the call only.
    virtual void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>& enemyData,
                                const Kestrel::Ecs::Entity& spawnPoint, int cycle) = 0;
    virtual void OnTileBuildingZoneShown(std::string_view tileId) = 0;
};

class IComicsLogger {
public:
    virtual ~IComicsLogger() = default;
    virtual void LogStartComics(std::string_view comicsId) = 0;
    virtual void LogFinishComics(std::string_view comicsId, bool isSkipped) = 0;
    // Takes a step number besides the comics id, so one comics can report several steps between
    // its start and finish.
    virtual void LogStepCompleteComics(std::string_view comicsId, int step) = 0;
};

}  // namespace Cobbleton::App
