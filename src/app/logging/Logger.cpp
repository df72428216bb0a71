/*
 * Turns gameplay, battle, location and comics events into text lines and hands them to the client
 * logger. Simple events format through Write, for a plain line, or WriteOnTile, which puts the
 * stage and tile in front; lines with a varying number of parts call BeginLine, Append and
 * WriteLine themselves, in that order. These helpers share the buffer line_, so one line must be
 * finished before another is started. The player's tile and weapon are found through two cached
 * filters, while enemy and item details come from components of the entities passed in.
 */
#include "app/logging/Logger.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/components/CombatComponents.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "units/components/PlayerComponents.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::App {

namespace {

// A null entry counts as no range weapon, since dynamic_cast of a null pointer gives null. An
// empty list gives false.
bool HasRangeWeapon(const std::vector<std::shared_ptr<Combat::IModification>>& modifications) {
    return std::any_of(modifications.begin(), modifications.end(), [](const auto& modification) {
        return dynamic_cast<const Combat::IRangeWeaponModification*>(modification.get()) != nullptr;
    });
}

// Runs the overload above on the list of each entry; one range weapon under any key is enough.
bool HasRangeWeapon(const Combat::ModificationStorage& storage) {
    return std::any_of(storage.modifications.begin(), storage.modifications.end(),
                       [](const auto& entry) { return HasRangeWeapon(entry.second); });
}

// fmt would print a bool as "true" or "false"; this gives the capitalized form used in the comics
// line.
std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

Logger::Logger(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
               std::shared_ptr<Kestrel::IClientLogger> clientLogger,
               std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : cobbleWorld(std::move(cobbleWorld)),
      clientLogger(std::move(clientLogger)),
      stageProvider(std::move(stageProvider)) {
    // The parameters share the members' names and have been moved from by now, which leaves them
    // null. Without this-> the test would read them and throw on every construction.
    if (!this->cobbleWorld || !this->clientLogger || !this->stageProvider) {
        throw Kestrel::ArgumentNullException(
            "Logger: a world, a client logger and a stage provider are needed");
    }
}

// A value outside the three listed kinds gives an empty view. The texts are literals, so the
// returned views stay valid for the whole run of the program.
std::string_view Logger::ToString(EnemyLogType type) {
    switch (type) {
        case EnemyLogType::Melee:
            return "Melee";
        case EnemyLogType::Range:
            return "Range";
        case EnemyLogType::Boss:
            return "Boss";
    }
    return {};
}

// A stage without an id gives an empty view, and the line is still written.
std::string_view Logger::StageId() const {
    const auto& id = stageProvider->Id();
    return id ? std::string_view(*id) : std::string_view();
}

// Adds to the end of line_ and never clears it, so a line can be put together from several calls
// after one BeginLine.
template <typename... Args>
void Logger::Append(fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(line_), format, std::forward<Args>(args)...);
}

void Logger::BeginLine() {
    line_.clear();
}

// With stage "s1" and tile "t2" the line starts as "s1 (t2): "; with neither known it starts as "
// (): ".
void Logger::BeginLine(std::string_view tileId) {
    line_.clear();
    Append("{} ({}): ", StageId(), tileId);
}

void Logger::WriteLine() {
    clientLogger->Log(line_);
}

template <typename... Args>
void Logger::Write(fmt::format_string<Args...> format, Args&&... args) {
    BeginLine();
    Append(format, std::forward<Args>(args)...);
    WriteLine();
}

// The tile id is an argument, so a caller's GetCurrentTileId() has finished, along with any error
// it reports, before the buffer is touched.
template <typename... Args>
void Logger::WriteOnTile(std::string_view tileId, fmt::format_string<Args...> format, Args&&... args) {
    BeginLine(tileId);
    Append(format, std::forward<Args>(args)...);
    WriteLine();
}

// Returns the current world after making sure that both filters belong to it. Call this before
// using either filter pointer: a world with another id makes it rebuild the two, and the old
// pointers would still refer to the previous world.
Kestrel::Ecs::World& Logger::WorldWithFilters() {
    Kestrel::Ecs::World& world = cobbleWorld->Get();
    if (!hasFilters_ || filtersWorldId_ != world.Id()) {
        playerTileFilter_ =
            &world.Filter().With<Units::ControlledByPlayer>().With<Units::CurrentTileComponent>().Build();
        playerStateFilter_ = &world.Filter().With<Units::PlayerUnitStateComponent>().Build();
        // Recorded after both Build calls, so if one of them throws, the next call for this world
        // builds the filters again.
        filtersWorldId_ = world.Id();
        hasFilters_ = true;
    }
    return world;
}

// Takes the first entity that has both the player mark and a tile component. No such entity gives
// an empty id silently, while a component that holds no tile yet also reports an error. Either way
// the caller goes on and writes its line with an empty tile.
std::string_view Logger::GetCurrentTileId() {
    Kestrel::Ecs::World& world = WorldWithFilters();
    if (playerTileFilter_->IsEmpty()) {
        return {};
    }
    const auto& current = world.GetStash<Units::CurrentTileComponent>().Get(playerTileFilter_->First());
    if (current.IsEmpty()) {
        Kestrel::Engine::Debug::LogError(MissingTileError);
        return {};
    }
    return current.tile->Id();
}

// Melee is also the fallback: it is returned when no player is found, when the player has no
// ModificationStorage, and when that storage holds no range weapon.
EnemyLogType Logger::GetPlayerWeaponType() {
    Kestrel::Ecs::World& world = WorldWithFilters();
    if (playerStateFilter_->IsEmpty()) {
        return EnemyLogType::Melee;
    }
    const auto* storage = world.GetStash<Combat::ModificationStorage>().TryGet(playerStateFilter_->First());
    return storage != nullptr && HasRangeWeapon(*storage) ? EnemyLogType::Range : EnemyLogType::Melee;
}

// Boss outranks the weapon, so a boss with a range weapon still counts as Boss. For others the
// modifications of their level decide. The level is a zero-based index: with 3 levels, 0 to 2 are
// looked up, while -1 or 3 gives Melee. A dead template entity, or one without the template
// component, gives Melee too.
EnemyLogType Logger::GetEnemyType(const Combat::EnemyCreationData& data) {
    Kestrel::Ecs::World& world = cobbleWorld->Get();
    const auto* enemy = world.IsAlive(data.templateEntity)
                            ? world.GetStash<Combat::EnemyUnitTemplate>().TryGet(data.templateEntity)
                            : nullptr;
    if (enemy == nullptr) {
        return EnemyLogType::Melee;
    }
    if (enemy->isBoss) {
        return EnemyLogType::Boss;
    }
    if (data.level >= 0 && static_cast<std::size_t>(data.level) < enemy->levels.size() &&
        HasRangeWeapon(enemy->levels[static_cast<std::size_t>(data.level)].modifications)) {
        return EnemyLogType::Range;
    }
    return EnemyLogType::Melee;
}

// ILogger

void Logger::LogFullPerformedResourceContainer(std::string_view id) {
    WriteOnTile(GetCurrentTileId(), "Полностью вырублен рк ({})", id);
}

void Logger::LogSave(std::string_view reason) {
    Write("Сохранение по причине: {}", reason);
}

void Logger::LogTeleportToStage(std::string_view stageId, std::string_view entryPoint) {
    WriteOnTile(GetCurrentTileId(), "Телепорт в {} - {}", stageId, entryPoint);
}

void Logger::LogTeleportInStage(std::string_view entryPoint) {
    WriteOnTile(GetCurrentTileId(), "Телепорт внутри стейджа в {}", entryPoint);
}

// An item whose entity is dead or has no template keeps its count but gets an empty id: 5 of
// "wood" and 2 of such an item end the line with "(wood: 5) (: 2) ".
void Logger::LogOpenChest(std::string_view chestId, const std::vector<Items::CountedEntityItem>& reward) {
    BeginLine(GetCurrentTileId());
    Append("Открыт сундук ({}) с наградой: ", chestId);
    Kestrel::Ecs::World& world = cobbleWorld->Get();
    auto& templates = world.GetStash<Items::ItemTemplate>();
    for (const Items::CountedEntityItem& item : reward) {
        const Items::ItemTemplate* itemTemplate =
            world.IsAlive(item.item) ? templates.TryGet(item.item) : nullptr;
        Append("({}: {}) ", itemTemplate != nullptr ? std::string_view(itemTemplate->id) : std::string_view(),
               item.count);
    }
    WriteLine();
}

void Logger::LogUpgradeTransformer(std::string_view id, int level) {
    Write("Апгрейд трансформера ({}) на {}", id, level);
}

void Logger::LogRescueInhabitant(std::string_view inhabitantId) {
    WriteOnTile(GetCurrentTileId(), "Спасение человека {}", inhabitantId);
}

// The text presents inventoryCapacity as the free room in the inventory, and the number is written
// just as the caller passes it.
void Logger::LogRemoveResource(std::string_view id, int count, int inventoryCapacity,
                               std::string_view reason) {
    Write("Удален ресурс ({}: {}), свободное место в инвентаре: {}, причина: {}", id, count,
          inventoryCapacity, reason);
}

void Logger::LogAddResource(std::string_view id, int count, int inventoryCapacity) {
    Write("Добавлен ресурс ({}: {}), свободное место в инвентаре: {}", id, count, inventoryCapacity);
}

// The caller names the tile, so the player's position plays no part and no world look-up is made.
void Logger::LogCraftBuildingStopProducing(std::string_view id, std::string_view tileId,
                                           std::string_view reason) {
    WriteOnTile(tileId, "Крафт билдинг ({}) завершил производство: {}", id, reason);
}

void Logger::LogCraftBuildingStartProducing(std::string_view id, std::string_view tileId) {
    WriteOnTile(tileId, "Крафт билдинг ({}) начал производство", id);
}

void Logger::LogQuestChainActivation(std::string_view id) {
    Write("Цепочка квестов {} активирована", id);
}

void Logger::LogQuestActivation(std::string_view questId, std::string_view chainId) {
    Write("Квест {} ({}) активирован", questId, chainId);
}

// The active quest is named only when it differs from the completed one. Completing "q1" while
// "q1" is active, with 3 of "wood" as instant reward and null for the other list, gives "Выполнен
// квест: q1 Инстант награды: wood : 3, ".
void Logger::LogQuestCompletion(std::string_view questId, std::string_view activeQuestId,
                                const std::vector<Items::CountedItem>* instantReward,
                                const std::vector<Items::CountedItem>* completeReward) {
    BeginLine();
    Append("Выполнен квест: {} ", questId);
    if (questId != activeQuestId) {
        Append("Активный квест: {} ", activeQuestId);
    }
    const auto appendRewards = [this](std::string_view label,
                                      const std::vector<Items::CountedItem>* rewards) {
        // Returning before the label is added keeps a label without rewards out of the line.
        if (rewards == nullptr || rewards->empty()) {
            return;
        }
        // The label is a run-time value, so it is appended as plain text and not used as a format
        // string.
        line_ += label;
        for (const Items::CountedItem& item : *rewards) {
            Append("{} : {}, ", item.item ? std::string_view(item.item->Id()) : "", item.count);
        }
    };
    appendRewards("Инстант награды: ", instantReward);
    appendRewards("Финальные награды: ", completeReward);
    WriteLine();
}

void Logger::LogQuestChainCompletion(std::string_view chainId, std::string_view questId) {
    Write("Цепочка квестов {} выполнена с последним квестом {}", chainId, questId);
}

void Logger::LogAutoEquip(std::string_view equipmentId) {
    Write("Автоэкипировка: {}", equipmentId);
}

void Logger::LogEquip(std::string_view equipmentId) {
    Write("Надета экипировка: {}", equipmentId);
}

void Logger::LogUnequip(std::string_view equipmentId) {
    Write("Снята экипировка: {}", equipmentId);
}

// The stage is part of the sentence here, so the usual stage and tile prefix is left out.
void Logger::LogOpenTile(std::string_view tileId) {
    Write("Открыт тайл {} на локации {}", tileId, StageId());
}

void Logger::LogTurretDamage(std::string_view id, int damage) {
    Write("Турель {} получила урон: {}", id, damage);
}

// Both texts are complete, so they go straight to the client logger and leave line_ as it was.
void Logger::LogZoom(bool isZoomOut) {
    clientLogger->Log(isZoomOut ? "UI: Увеличить зум" : "UI: уменьшить зум");
}

// Passed on without formatting, so braces in the message come out unchanged.
void Logger::LogMessage(std::string_view message) {
    clientLogger->Log(message);
}

// IBattleLogger

void Logger::OnEnemyAggression(std::string_view id, std::string_view tileId) {
    WriteOnTile(tileId, "Враг ({}) переход в агрессию", id);
}

void Logger::OnEnemyAttack(std::string_view id, std::string_view tileId, int damage) {
    WriteOnTile(tileId, "Враг ({}) атака и нанес урон {}", id, damage);
}

void Logger::OnEnemyChase(std::string_view id, std::string_view tileId) {
    WriteOnTile(tileId, "Враг ({}) переход в преследование", id);
}

void Logger::OnEnemyLostTarget(std::string_view id, std::string_view tileId) {
    WriteOnTile(tileId, "Враг ({}) переход в айдл", id);
}

// The text takes hpLost before lethalDamage, the reverse of the parameters: with lethalDamage 30
// and hpLost 12 it reads "hp: 12" and, at the end, "(30)". The weapon is the one the player has at
// the moment of this call.
void Logger::OnEnemyDeath(std::string_view id, std::string_view tileId, int lethalDamage, int hpLost) {
    WriteOnTile(tileId, "Враг ({}) смерть юнита (hp: {}) от ГГ {} получил Урон ({})", id, hpLost,
                ToString(GetPlayerWeaponType()), lethalDamage);
}

void Logger::OnPlayerRegenStart(int amount) {
    WriteOnTile(GetCurrentTileId(), "Реген здоровья (hp: {}) начат", amount);
}

void Logger::OnPlayerRegenFinish(int amount) {
    WriteOnTile(GetCurrentTileId(), "Реген здоровья (hp: {}) окончен", amount);
}

// The prefix holds the player's tile, while the kind of the killer comes from the caller. As in
// OnEnemyDeath, hpLost is written before lethalDamage.
void Logger::OnPlayerDeath(std::string_view enemyId, EnemyLogType type, int lethalDamage, int hpLost) {
    WriteOnTile(GetCurrentTileId(), "Смерть ГГ (hp: {}) от Враг ({}) {} получил Урон ({})", hpLost, enemyId,
                ToString(type), lethalDamage);
}

void Logger::OnPlayerEnterBattle() {
    WriteOnTile(GetCurrentTileId(), "ГГ. Переход в состояние боя");
}

void Logger::OnPlayerEndBattle() {
    WriteOnTile(GetCurrentTileId(), "ГГ. Выход из состояния боя");
}

// Only the boss flag of the template is told apart here; the enemy's weapon is not looked at.
void Logger::OnPlayerAttack(const Combat::EnemyUnitTemplate& enemy, int damage) {
    WriteOnTile(GetCurrentTileId(), "ГГ. Атака и нанес Урон ({}) по Враг ({}) {}", damage, enemy.id,
                enemy.isBoss ? "Босс" : "Не босс (молокосос)");
}

// ILocationLogger

void Logger::OnPlayerSpawn() {
    WriteOnTile(GetCurrentTileId(), "Спаун ГГ на локации");
}

// Entries of the same kind are merged: counts of 2 melee, 1 range and 3 melee enemies become
// "Melee: 5; Range: 1; ". An empty list still writes a line, with just the spawn point and the
// cycle.
void Logger::OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>& enemyData,
                            const Kestrel::Ecs::Entity& spawnPoint, int cycle) {
    // Totals per kind, in the order the kinds are first met.
    std::pair<EnemyLogType, int> totals[3];
    // Number of slots of totals in use. Three slots are enough because GetEnemyType returns one of
    // three kinds; a further kind needs a larger array.
    std::size_t kinds = 0;
    for (const auto& [data, count] : enemyData) {
        const EnemyLogType type = GetEnemyType(data);
        std::size_t slot = 0;
        // Stops at the slot of this kind, or at kinds when the kind is new and the next free slot
        // has to be set up.
        while (slot < kinds && totals[slot].first != type) {
            ++slot;
        }
        if (slot == kinds) {
            totals[kinds++] = {type, 0};
        }
        totals[slot].second += count;
    }
    Kestrel::Ecs::World& world = cobbleWorld->Get();
    // Checked once before both stash reads. For a dead spawn point, or one lacking a component,
    // the tile id or point id stays empty. The prefix uses the tile of the spawn point, not that
    // of the player.
    const bool alive = world.IsAlive(spawnPoint);
    const auto* tile = alive ? world.GetStash<Stages::TileParent>().TryGet(spawnPoint) : nullptr;
    const auto* point =
        alive ? world.GetStash<Combat::EnemySpawnPointComponent>().TryGet(spawnPoint) : nullptr;
    BeginLine(tile != nullptr ? std::string_view(tile->id) : std::string_view());
    line_ += "Спаун Врагов: ";
    for (std::size_t i = 0; i < kinds; ++i) {
        Append("{}: {}; ", ToString(totals[i].first), totals[i].second);
    }
    Append(" Спавн поинт {}, цикл {}", point != nullptr ? std::string_view(point->id) : std::string_view(),
           cycle);
    WriteLine();
}

// The stage is followed directly by a colon, and the tile is named inside the sentence instead of
// in the prefix.
void Logger::OnTileBuildingZoneShown(std::string_view tileId) {
    Write("{}: Включение зоны строительства тайла {} после выполнения кондишенов", StageId(), tileId);
}

// IComicsLogger

void Logger::LogStartComics(std::string_view comicsId) {
    Write("Старт комикса {}", comicsId);
}

void Logger::LogFinishComics(std::string_view comicsId, bool isSkipped) {
    Write("Показ комикса {} закончился, isSkipped = {}", comicsId, BoolText(isSkipped));
}

void Logger::LogStepCompleteComics(std::string_view comicsId, int step) {
    Write("Прогресс просмотра комикса {}, шаг: {}", comicsId, step);
}

}  // namespace Cobbleton::App
