/*
 * Declares one logger behind four event interfaces, so all of them share a single line buffer and
 * one pair of cached world filters. A public event method gathers its values first, then builds
 * its line with the private helpers and passes it on before returning. The private look-ups supply
 * what the caller does not: the stage, the player's tile and weapon, and the kind of an enemy.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/interfaces/ILogger.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "stages/CurrentStageProvider.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::App {

// Writes the gameplay event lines through the client logger. Lines that name the player's tile
// look it up in the world; the filters of that look-up are built once per world.
class Logger final : public ILogger, public IBattleLogger, public ILocationLogger, public IComicsLogger {
public:
    // Goes to the engine's error log, not to the client logger, when the player's tile component
    // is present but still empty.
    static constexpr std::string_view MissingTileError =
        "Попытка получить тайл из CurrentTileComponent но данных еще нет";

    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Kestrel::IClientLogger>,
                            std::shared_ptr<Stages::CurrentStageProvider>>;
    // All three dependencies are required; a null one makes the constructor throw
    // ArgumentNullException.
    Logger(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
           std::shared_ptr<Kestrel::IClientLogger> clientLogger,
           std::shared_ptr<Stages::CurrentStageProvider> stageProvider);

    // ILogger
    void LogFullPerformedResourceContainer(std::string_view id) override;
    void LogSave(std::string_view reason) override;
    void LogTeleportToStage(std::string_view stageId, std::string_view entryPoint) override;
    void LogTeleportInStage(std::string_view entryPoint) override;
    // The items are entities that are resolved to template ids during the call, so they should
    // still be alive when it is made.
    void LogOpenChest(std::string_view chestId, const std::vector<Items::CountedEntityItem>& reward) override;
    void LogUpgradeTransformer(std::string_view id, int level) override;
    void LogRescueInhabitant(std::string_view inhabitantId) override;
    void LogRemoveResource(std::string_view id, int count, int inventoryCapacity,
                           std::string_view reason) override;
    void LogAddResource(std::string_view id, int count, int inventoryCapacity) override;
    void LogCraftBuildingStopProducing(std::string_view id, std::string_view tileId,
                                       std::string_view reason) override;
    void LogCraftBuildingStartProducing(std::string_view id, std::string_view tileId) override;
    void LogQuestChainActivation(std::string_view id) override;
    void LogQuestActivation(std::string_view questId, std::string_view chainId) override;
    // Either reward list may be null or empty, which leaves its part out of the line.
    void LogQuestCompletion(std::string_view questId, std::string_view activeQuestId,
                            const std::vector<Items::CountedItem>* instantReward,
                            const std::vector<Items::CountedItem>* completeReward) override;
    void LogQuestChainCompletion(std::string_view chainId, std::string_view questId) override;
    void LogAutoEquip(std::string_view equipmentId) override;
    void LogEquip(std::string_view equipmentId) override;
    void LogUnequip(std::string_view equipmentId) override;
    void LogOpenTile(std::string_view tileId) override;
    void LogTurretDamage(std::string_view id, int damage) override;
    void LogZoom(bool isZoomOut) override;
    void LogMessage(std::string_view message) override;

    // IBattleLogger
    void OnEnemyAggression(std::string_view id, std::string_view tileId) override;
    void OnEnemyAttack(std::string_view id, std::string_view tileId, int damage) override;
    void OnEnemyChase(std::string_view id, std::string_view tileId) override;
    void OnEnemyLostTarget(std::string_view id, std::string_view tileId) override;
    void OnEnemyDeath(std::string_view id, std::string_view tileId, int lethalDamage, int hpLost) override;
    void OnPlayerRegenStart(int amount) override;
    void OnPlayerRegenFinish(int amount) override;
    void OnPlayerDeath(std::string_view enemyId, EnemyLogType type, int lethalDamage, int hpLost) override;
    void OnPlayerEnterBattle() override;
    void OnPlayerEndBattle() override;
    void OnPlayerAttack(const Combat::EnemyUnitTemplate& enemy, int damage) override;

    // ILocationLogger
    void OnPlayerSpawn() override;
    // Each pair holds the creation data of an enemy and the number of such enemies. The spawn
    // point may be dead; the line is then written without its ids.
    void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>& enemyData,
                        const Kestrel::Ecs::Entity& spawnPoint, int cycle) override;
    void OnTileBuildingZoneShown(std::string_view tileId) override;

    // IComicsLogger
    void LogStartComics(std::string_view comicsId) override;
    void LogFinishComics(std::string_view comicsId, bool isSkipped) override;
    void LogStepCompleteComics(std::string_view comicsId, int step) override;

    // Static, so the name of a kind can be had without a logger.
    static std::string_view ToString(EnemyLogType type);

private:
    // Lines are built in one reused buffer, so a steady stream of them allocates nothing. The
    // client logger takes a line before the next one starts (the game logs from one thread, and
    // nothing down the chain logs back through this logger).
    void BeginLine();
    // Starts with the current stage id, " (", the tile id and "): ".
    void BeginLine(std::string_view tileId);
    // The member templates are defined in Logger.cpp and not here, so they can be used only from
    // that file.
    template <typename... Args>
    void Append(fmt::format_string<Args...> format, Args&&... args);
    // Hands line_ over but does not clear it; the next BeginLine does that.
    void WriteLine();
    template <typename... Args>
    void Write(fmt::format_string<Args...> format, Args&&... args);
    template <typename... Args>
    void WriteOnTile(std::string_view tileId, fmt::format_string<Args...> format, Args&&... args);

    std::string_view StageId() const;
    // Not const, like the weapon look-up below, because it may have to rebuild the cached filters.
    std::string_view GetCurrentTileId();
    EnemyLogType GetPlayerWeaponType();
    // Works from the entity in the data and needs neither of the filters.
    EnemyLogType GetEnemyType(const Combat::EnemyCreationData& data);
    Kestrel::Ecs::World& WorldWithFilters();

    // Asked for its world on each look-up instead of keeping a reference, which is how a change of
    // world gets noticed.
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Kestrel::IClientLogger> clientLogger;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;

    // The world the filters below belong to, by its id.
    std::uint32_t filtersWorldId_ = 0;
    // Needed beside the id: a first world whose id is 0 would match the initial filtersWorldId_
    // and leave the filter pointers null.
    bool hasFilters_ = false;
    // Both pointers are null until the first look-up, and this class does not delete them. Read
    // them only after WorldWithFilters.
    Kestrel::Ecs::Filter* playerTileFilter_ = nullptr;
    // Matches on the unit state alone, so a player without a ModificationStorage is still found.
    Kestrel::Ecs::Filter* playerStateFilter_ = nullptr;

    // Keeps the last built line until the next BeginLine; LogZoom and LogMessage bypass it.
    std::string line_;
};

}  // namespace Cobbleton::App
