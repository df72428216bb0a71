/*
 * Turns short-lived marks and requests in the ECS world into analytics events and battle log
 * lines. The four systems share one shape: OnAwake builds the filters and OnUpdate walks them, so
 * OnUpdate needs OnAwake to have run, as the filter pointers are null until then. Details are read
 * through the lookup helpers at the top, which answer a miss with null, a null entity or an empty
 * value. The sender and the logger are optional and tested before use. A battle also keeps state
 * between frames: a TriggeredEnemiesCounter on the player entity, set at its start and removed at
 * its end.
 */
#include "analytics/systems/AnalyticsWorldSystems.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/sender/AnalyticsRespawnRequest.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "combat/battle/BattleState.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/enemies/EnemyChaseComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/tools/ToolAspect.h"
#include "items/tools/ToolComponents.h"
#include "platform/engine/Debug.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/tiles/TileView.h"
#include "units/components/PlayerComponents.h"
#include "units/fsm/UnitSleep.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Analytics {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// The string lookups below return references, so their answer for a miss needs static storage; a
// temporary would leave the caller with a dangling reference.
const std::string Empty;

// The kind of a live enemy, or null for anything else.
const Combat::EnemyUnitTemplate* KindOf(World& world, Entity unit) {
    // Ids kept in other components can outlast their unit, so null and dead entities are ruled out
    // before a stash is asked.
    if (unit.IsNull() || !world.IsAlive(unit)) {
        return nullptr;
    }
    const auto* enemy = world.GetStash<Combat::EnemyUnitComponent>().TryGet(unit);
    // The unit only links to its kind, which is an entity of its own and needs the same null and
    // liveness test.
    if (enemy == nullptr || enemy->templateEntity.IsNull() || !world.IsAlive(enemy->templateEntity)) {
        return nullptr;
    }
    return world.GetStash<Combat::EnemyUnitTemplate>().TryGet(enemy->templateEntity);
}

// The result refers to the id inside the template's component. Use it at once, as the calls below
// do, and do not hold it across changes to the world.
const std::string& TemplateIdOf(World& world, Entity unit) {
    const Combat::EnemyUnitTemplate* kind = KindOf(world, unit);
    return kind != nullptr ? kind->id : Empty;
}

// There is no liveness test here, unlike in KindOf: callers pass units taken straight from a
// filter. Both a missing CurrentTileComponent and a reference that yields no view give the empty
// id.
const std::string& TileIdOf(World& world, Entity unit) {
    const auto* tile = world.GetStash<Units::CurrentTileComponent>().TryGet(unit);
    const Stages::TileView* view = tile != nullptr ? tile->tile.Get() : nullptr;
    return view != nullptr ? view->Id() : Empty;
}

// The price of the level bought; a recipe without it is reported, and the event goes out unpriced.
const std::vector<Items::CountedEntityItem>& PriceOf(const Buildings::WorkshopRecipe* recipe, int level) {
    // Static because it is returned by reference, and shared by every miss.
    static const std::vector<Items::CountedEntityItem> none;
    if (recipe != nullptr) {
        // Prices are keyed by the level number the callers pass, not by the zero-based index:
        // LevelIndex() 2 looks up key 3.
        if (const auto found = recipe->price.find(level); found != recipe->price.end()) {
            return found->second;
        }
    }
    // A null recipe ends up here as well as a missing level, so itemId is read only when there is
    // a recipe.
    Kestrel::Engine::Debug::LogWarning(fmt::format("Workshop recipe {} has no price for level {}",
                                                   recipe != nullptr ? recipe->itemId : std::string("<none>"), level));
    return none;
}

// The seat the operator sits in, when it is still there.
Entity SeatOf(World& world, Entity unit) {
    // A unit without TurretOperator, with a null seat or with a dead one gives Entity{}, which
    // callers test with IsNull before reading anything from the seat.
    const auto* seated = world.GetStash<Combat::TurretOperator>().TryGet(unit);
    return seated != nullptr && !seated->seat.IsNull() && world.IsAlive(seated->seat) ? seated->seat : Entity{};
}

const std::string& UniqueIdOf(World& world, Entity seat) {
    const auto* object = world.GetStash<Stages::WorldObjectComponent>().TryGet(seat);
    return object != nullptr ? object->uniqueId : Empty;
}

}  // namespace

// --- battle

BattleAnalyticsSystem::BattleAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics,
                                             std::shared_ptr<App::IBattleLogger> logger)
    : analytics(std::move(analytics)), logger(std::move(logger)) {}

// The three marks registered here are the chase, aggression and lost-target ones; the battle enter
// and exit marks and the awake mark are only read. The filters are borrowed from the world: the
// system keeps pointers to what Build() returns and never frees them.
void BattleAnalyticsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    using Ecs::Common::OneFrame::CleanupOrder;
    Ecs::Extensions::RegisterOneFrameFilter<Combat::UnitChaseStartedFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Combat::UnitAggressionFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Combat::UnitLostTargetFrame>(world, CleanupOrder::Cleanup);
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().Build();
    playerTeams = &world.Filter().With<Units::PlayerComponent>().Build();
    entering = &world.Filter().With<Combat::EnterBattleStateFrame>().With<Units::PlayerUnitStateComponent>().Build();
    exiting = &world.Filter().With<Combat::ExitBattleStateFrame>().With<Units::PlayerUnitStateComponent>().Build();
    // The player's own unit can carry chase and aggression marks too, and leaving it out keeps it
    // from being logged as an enemy.
    chasing = &world.Filter().With<Combat::UnitChaseStartedFrame>().Without<Units::PlayerUnitStateComponent>().Build();
    aggressive = &world.Filter().With<Combat::UnitAggressionFrame>().Without<Units::PlayerUnitStateComponent>().Build();
    // Nothing restricts this filter to enemies; AddToCounters drops any unit for which KindOf
    // finds no kind.
    awake = &world.Filter().With<Units::UnitAwakeFrame>().Build();
    lostTarget = &world.Filter().With<Combat::UnitLostTargetFrame>().With<Combat::EnemyUnitComponent>().Build();
    counters = &world.Filter().With<Combat::TriggeredEnemiesCounter>().Build();
    // Both components are required because LogDamage reads them with Get and no null test.
    damages = &world.Filter().With<Combat::InflictedDamage>().With<Combat::Damage>().Build();
}

// The order of the blocks matters. Entries come before exits, so a battle that starts and ends in
// one frame has its counter when the exit looks for it. Aggression and awakenings come last, so an
// enemy that first turns aggressive in the frame a battle ends is not in that battle's report.
void BattleAnalyticsSystem::OnUpdate(float) {
    if (players->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& counterStash = world.GetStash<Combat::TriggeredEnemiesCounter>();

    for (const Entity player : *entering) {
        if (analytics) {
            analytics->SendEnterBattle();
        }
        // The counter is set even with no target or no chasers, since the exit block takes a
        // missing counter to mean that no battle began. It starts with the enemies already
        // chasing: a chase mark alone never adds to a counter, so they would otherwise wait for an
        // aggression or awake mark.
        Combat::TriggeredEnemiesCounter counter;
        if (const auto* target = world.GetStash<Combat::TargetComponent>().TryGet(player)) {
            for (const Kestrel::Ecs::EntityId id : target->chasers) {
                Entity chaser;
                // Chasers are stored as ids, so one that has left the world since may no longer
                // resolve to an entity and is skipped.
                if (!world.TryGetEntity(id, chaser) || !world.IsAlive(chaser)) {
                    continue;
                }
                if (const Combat::EnemyUnitTemplate* kind = KindOf(world, chaser)) {
                    counter.TryAddEnemy(chaser, kind->id);
                }
            }
        }
        counterStash.Set(player, std::move(counter));
    }

    for (const Entity player : *exiting) {
        const Combat::TriggeredEnemiesCounter* counter = counterStash.TryGet(player);
        if (counter == nullptr) {
            // An end without its start: there is no battle to report.
            continue;
        }
        enemies.clear();
        for (const auto& [id, count] : counter->enemies) {
            enemies.emplace_back(id, count);
        }
        // Pairs sort by id, then by count, so the event does not depend on the order in which the
        // counter holds its kinds: (wolf, 2), (bear, 1) is sent as (bear, 1), (wolf, 2).
        std::sort(enemies.begin(), enemies.end());
        if (analytics) {
            analytics->SendEndBattle(enemies);
        }
        // Removal has to follow the copying above, because counter points into this stash. It
        // happens without a sender too, so a finished battle does not go on collecting enemies.
        counterStash.Remove(player);
    }

    for (const Entity enemy : *chasing) {
        if (logger) {
            logger->OnEnemyChase(TemplateIdOf(world, enemy), TileIdOf(world, enemy));
        }
    }
    // The logger is tested inside the loop because the counting must go on without one.
    for (const Entity enemy : *aggressive) {
        if (logger) {
            logger->OnEnemyAggression(TemplateIdOf(world, enemy), TileIdOf(world, enemy));
        }
        AddToCounters(enemy);
    }
    // Awakened units are counted but get no log line.
    for (const Entity unit : *awake) {
        AddToCounters(unit);
    }
    for (const Entity enemy : *lostTarget) {
        if (logger) {
            logger->OnEnemyLostTarget(TemplateIdOf(world, enemy), TileIdOf(world, enemy));
        }
    }
    LogDamage();
}

// Adds one enemy to every counter in the world, under the id of its kind. With no battle running
// it returns before the template lookup.
void BattleAnalyticsSystem::AddToCounters(Entity enemy) {
    if (counters->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Combat::EnemyUnitTemplate* kind = KindOf(world, enemy);
    if (kind == nullptr) {
        return;
    }
    auto& counterStash = world.GetStash<Combat::TriggeredEnemiesCounter>();
    for (const Entity holder : *counters) {
        counterStash.Get(holder).TryAddEnemy(enemy, kind->id);
    }
}

void BattleAnalyticsSystem::LogDamage() {
    if (!logger || damages->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // Hit::team is compared with the entity that has PlayerComponent, not with the player's unit,
    // which is marked by PlayerUnitStateComponent.
    const Entity playerTeam = playerTeams->FirstOrDefault();
    auto& hits = world.GetStash<Combat::Hit>();
    auto& positions = world.GetStash<Combat::AttackerPositionInfo>();
    auto& damageStash = world.GetStash<Combat::Damage>();
    auto& inflictedStash = world.GetStash<Combat::InflictedDamage>();
    for (const Entity damage : *damages) {
        const Combat::Hit* hit = hits.TryGet(damage);
        // Damage that carries no Hit has no team to judge by and is logged for neither side.
        if (hit == nullptr) {
            continue;
        }
        const int value = inflictedStash.Get(damage).value;
        // The null test is needed: without a player team, a hit whose team is null would otherwise
        // match it and pass for the player's.
        if (!playerTeam.IsNull() && hit->team == playerTeam) {
            // Here applier is the unit the damage landed on, so the kind logged is that of the
            // enemy struck, not of the striker.
            if (const Combat::EnemyUnitTemplate* kind = KindOf(world, damageStash.Get(damage).applier)) {
                logger->OnPlayerAttack(*kind, value);
            }
            // Outside the inner test on purpose: a player's hit on something that is no enemy is
            // dropped and must not fall through to the enemy attack below.
            continue;
        }
        // The attacker's tile is read from the damage entity itself, so the attacker need not be
        // alive; without that record the tile is empty.
        const auto* position = positions.TryGet(damage);
        logger->OnEnemyAttack(hit->modelId, position != nullptr ? position->tileId : Empty, value);
    }
}

// --- respawn

RespawnAnalyticsSystem::RespawnAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics)
    : analytics(std::move(analytics)) {}

void RespawnAnalyticsSystem::OnAwake() {
    // While a unit still has UpdateCurrentTileRequest it is left out, and its respawn request
    // stays on it for as many frames as that takes.
    respawned = &World()
                     ->Filter()
                     .With<AnalyticsRespawnRequest>()
                     .Without<Units::UpdateCurrentTileRequest>()
                     .Build();
}

void RespawnAnalyticsSystem::OnUpdate(float) {
    if (respawned->IsEmpty()) {
        return;
    }
    auto& requests = World()->GetStash<AnalyticsRespawnRequest>();
    for (const Entity unit : *respawned) {
        if (analytics) {
            analytics->SendRespawn();
        }
        // Taking the request off is what makes the event go out once. It is done without a sender
        // too, so requests do not pile up.
        requests.Remove(unit);
    }
}

// --- turret

TurretAnalyticsSystem::TurretAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics)
    : analytics(std::move(analytics)) {}

void TurretAnalyticsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The seat's timer system takes the get-in timer's finished flag in the update phase and marks
    // that moment with the usage frame, which lasts until the cleanup.
    seated = &world.Filter()
                  .With<Combat::OperatorInTurretFlag>()
                  .With<Combat::PlayerTurretUsageFinishedFrame>()
                  .Build();
    leaving = &world.Filter().With<Combat::StartGetOutFromTurretFrame>().Build();
}

void TurretAnalyticsSystem::OnUpdate(float) {
    if (!analytics || (seated->IsEmpty() && leaving->IsEmpty())) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // Start needs both marks: the flag says the unit is in the turret, and the one-frame mark
    // picks the single moment to report.
    for (const Entity unit : *seated) {
        const Entity seat = SeatOf(world, unit);
        if (!seat.IsNull()) {
            analytics->SendTurretStart(UniqueIdOf(world, seat));
        }
    }
    auto& timers = world.GetStash<Combat::TimerComponent>();
    for (const Entity unit : *leaving) {
        const Entity seat = SeatOf(world, unit);
        if (seat.IsNull()) {
            continue;
        }
        // The timer sits on the seat, not on the unit, so the seat link must still be there when
        // the unit starts to leave. A seat without a timer reports 0 seconds.
        const auto* timer = timers.TryGet(seat);
        analytics->SendTurretEnd(UniqueIdOf(world, seat), timer != nullptr ? timer->timer : 0.0f);
    }
}

// --- workshop

WorkshopUpgradeAnalyticsSystem::WorkshopUpgradeAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics)
    : analytics(std::move(analytics)) {}

void WorkshopUpgradeAnalyticsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    tools = &world.Filter().With<Items::ToolUpgradeFrame>().Build();
    equipments = &world.Filter().With<Items::EquipmentUpgradeFrame>().Build();
}

void WorkshopUpgradeAnalyticsSystem::OnUpdate(float) {
    if (!analytics || (tools->IsEmpty() && equipments->IsEmpty())) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& toolFrames = world.GetStash<Items::ToolUpgradeFrame>();
    for (const Entity owner : *tools) {
        const Items::ToolUpgradeFrame& frame = toolFrames.Get(owner);
        // The aspect is tested before its id and level are read; an invalid one is skipped with
        // neither an event nor a price warning.
        const Items::ToolAspect tool(world, frame.toolEntity);
        if (!tool.IsValid()) {
            continue;
        }
        // Levels are reported from one while the index counts from zero: index 1 goes out as level
        // 2 and is priced by key 2.
        const int level = tool.LevelIndex() + 1;
        // The price is a reference into the recipe, which the frame's own pointer keeps alive
        // during the call.
        analytics->SendToolUpgrade(tool.Id(), level, PriceOf(frame.recipe.get(), level));
    }
    auto& equipmentFrames = world.GetStash<Items::EquipmentUpgradeFrame>();
    // The same steps for equipment, which run after all tool upgrades of the frame have been sent.
    for (const Entity owner : *equipments) {
        const Items::EquipmentUpgradeFrame& frame = equipmentFrames.Get(owner);
        const Items::EquipmentAspect equipment(world, frame.equipmentEntity);
        if (!equipment.IsValid()) {
            continue;
        }
        const int level = equipment.LevelIndex() + 1;
        analytics->SendEquipmentUpgrade(equipment.Id(), level, PriceOf(frame.recipe.get(), level));
    }
}

}  // namespace Cobbleton::Analytics
