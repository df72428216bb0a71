/*
 * Takes a player unit from its death mark to the request for a new unit. PlayerDeathSystem runs
 * Die on units marked with ShouldDieFlag; Die strips the unit of control, starts its
 * PlayerDeathTimeProcess and leaves PlayerDiedFrame on it. Later updates count the timer and, once
 * it passes the delay, hand the unit to destruction and flag the player team for a respawn.
 * PlayerDeathCleanupSystem picks up PlayerDiedFrame to remove the unit's equipment and tools, so
 * it has to run before that one-frame mark is cleared.
 */
#include "units/player/PlayerDeathSystems.h"

#include <string>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/models/IModelsRepository.h"
#include "combat/battle/HitComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/health/TemporaryInvincibility.h"
#include "combat/targeting/TargetingComponents.h"
#include "fx/IVFXPlayer.h"
#include "platform/engine/objects/GameObject.h"
#include "ui/WindowManager.h"
#include "ui/WindowTrigger.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerRespawn.h"
#include "world/ControlledByPlayer.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

PlayerDeathSystem::PlayerDeathSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                     std::shared_ptr<App::IModelsRepository> models,
                                     std::shared_ptr<Fx::IVFXPlayer> vfx,
                                     std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                     Kestrel::CancellationToken stageToken)
    : windowManager_(std::move(windowManager)),
      models_(std::move(models)),
      vfx_(std::move(vfx)),
      analytics_(std::move(analytics)),
      stageToken_(std::move(stageToken)) {}

void PlayerDeathSystem::OnAwake() {
    auto& world = *World();
    dying_ = &world.Filter().With<PlayerUnitStateComponent>().With<Combat::ShouldDieFlag>().Build();
    dead_ = &world.Filter().With<PlayerDeathTimeProcess>().Build();
    teams_ = &world.Filter().With<PlayerComponent>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<PlayerDiedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// The settings are fetched at the first call and kept. OnUpdate calls this only when a corpse is
// waiting, so a stage without a death never asks the repository for them.
float PlayerDeathSystem::RespawnDelay() {
    if (!settings_) {
        settings_ = models_->GetSettings<PlayerRespawnSettings>();
    }
    return settings_->RespawnDelay();
}

void PlayerDeathSystem::OnUpdate(float deltaTime) {
    auto& world = *World();
    if (!dying_->IsEmpty()) {
        for (const Entity unit : *dying_) {
            Die(unit, deltaTime);
        }
    }
    if (dead_->IsEmpty()) {
        return;
    }
    const float respawnDelay = RespawnDelay();
    auto& timers = world.GetStash<PlayerDeathTimeProcess>();
    for (const Entity unit : *dead_) {
        PlayerDeathTimeProcess& timer = timers.Get(unit);
        timer.time += deltaTime;
        // The delay must be exceeded, not just reached: with a delay of 3 and steps of 0.5, the
        // sixth step gives 3.0 and still waits, and the seventh gives 3.5 and goes on.
        if (timer.time <= respawnDelay) {
            continue;
        }
        // Without its timer the unit no longer matches dead_, so destruction and respawn are asked
        // for once per death.
        timers.Remove(unit);
        world.GetStash<ShouldDestroyUnitFlag>().TryAdd(unit);
        for (const Entity team : *teams_) {
            // The value true is isRespawn, which tells this creation from the first spawn.
            world.GetStash<ReadyToCreateFlag>().Set(team, {true});
        }
    }
}

// Optional components are looked up with TryGet, so a unit without an animator, effects, movement
// or target still dies; only the matching step is skipped. What the report needs is read before
// the marks are removed at the end.
void PlayerDeathSystem::Die(Entity unit, float deltaTime) {
    auto& world = *World();
    // A corpse dies once: a later death mark would report it again and restart its timer.
    if (world.GetStash<Combat::IsDeadFlag>().Has(unit)) {
        // The mark is removed here too, otherwise the corpse would match dying_ again on the next
        // update.
        world.GetStash<Combat::ShouldDieFlag>().Remove(unit);
        return;
    }
    if (UnitAnimator* animator = world.GetStash<UnitAnimator>().TryGet(unit)) {
        animator->AnimateDeath();
        animator->SetLocomotionMovement(0, deltaTime);
    }
    if (const auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit); effects && vfx_) {
        bool exists = false;
        const Fx::PointedVFX& death = effects->GetEffect("death", exists);
        Kestrel::Engine::GameObject* vfx = death.vfx.Get();
        Kestrel::Engine::Transform* point = effects->GetPoint(death.point);
        // The effect needs all three: a "death" entry, a template that resolves and a point on the
        // unit. It is played at the point's position at this moment.
        if (exists && vfx != nullptr && point != nullptr) {
            vfx_->PlayVfx(*vfx, point->Position(), 1.0f, stageToken_);
        }
    }
    if (MovementComponent* movement = world.GetStash<MovementComponent>().TryGet(unit)) {
        movement->isMoving = false;
    }
    // Without a transform the position stays default-constructed, and that value goes to both the
    // team's flag and the analytics.
    Kestrel::Engine::Vector3 position;
    if (const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(unit);
        transform != nullptr && transform->Transform() != nullptr) {
        position = transform->Position();
    }
    for (const Entity team : *teams_) {
        // The place of death is kept on the team entity because the unit itself is handed to
        // destruction when the delay is over.
        world.GetStash<PlayerDiedFlag>().Set(team, {position});
    }
    // A death mark handed over without a hit by an enemy reports no enemy.
    std::string enemyId;
    // The type needs some value even without a hit, so Melee with an empty enemyId means that no
    // enemy is known.
    App::EnemyLogType enemyType = App::EnemyLogType::Melee;
    if (const Combat::EnemyHit* hit = world.GetStash<Combat::EnemyHit>().TryGet(unit)) {
        enemyId = hit->modelId;
        enemyType = hit->enemyType;
    }
    int chasers = 0;
    if (const auto* target = world.GetStash<Combat::TargetComponent>().TryGet(unit)) {
        chasers = static_cast<int>(target->chasers.size());
    }
    analytics_->SendPlayerDeath(std::move(enemyId), enemyType, chasers, position);
    analytics_->SendAllWindowClose(Kestrel::Ui::WindowTrigger::PlayerDeath);

    world.GetStash<Combat::ShouldDieFlag>().Remove(unit);
    // The hit has been reported by now; it is removed together with the death mark it belongs to.
    world.GetStash<Combat::EnemyHit>().Remove(unit);
    world.GetStash<Combat::HealthRegenerationBlockFlag>().TryAdd(unit);
    world.GetStash<CollisionDetectionBlockFlag>().TryAdd(unit);
    world.GetStash<Combat::IsDeadFlag>().TryAdd(unit);
    world.GetStash<PlayerDiedFrame>().TryAdd(unit);
    // Setting the timer to 0 is what makes the unit match dead_, where OnUpdate counts it.
    world.GetStash<PlayerDeathTimeProcess>().Set(unit, {0});
    // PlayerUnitAspect's filter asks for ControlledByPlayer, so from here on the corpse no longer
    // matches it.
    world.GetStash<ControlledByPlayer>().Remove(unit);
    // Open requests to put on or take off equipment are dropped, since the cleanup removes the
    // items they refer to.
    world.GetStash<EquipRequest>().Remove(unit);
    world.GetStash<RemoveEquipRequest>().Remove(unit);
    world.GetStash<InIdleStateFlag>().Remove(unit);

    if (windowManager_) {
        windowManager_->CloseStackImmediate();
    }
}

void PlayerDeathCleanupSystem::OnAwake() {
    // PlayerDiedFrame limits this to the frame of the death; a corpse waiting out its delay is not
    // visited again.
    filter_ = &World()->Filter().With<PlayerUnitStateComponent>().With<PlayerDiedFrame>().Build();
}

void PlayerDeathCleanupSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& world = *World();
    auto& equipments = world.GetStash<UnitEquipmentComponent>();
    auto& performs = world.GetStash<PerformComponent>();
    for (const Entity unit : *filter_) {
        if (UnitEquipmentComponent* equipment = equipments.TryGet(unit)) {
            for (const Entity item : equipment->equipmentStorage) {
                // An item may already be gone while the storage still lists it; only living ones
                // are marked.
                if (item.IsAlive()) {
                    Ecs::Extensions::MarkToRemove(item);
                }
            }
            // Cleared after the loop, because the loop walks the same storage. The unit then stops
            // referring to entities that are about to be removed.
            equipment->ClearEquipment();
        }
        if (PerformComponent* perform = performs.TryGet(unit)) {
            for (const auto& [type, tool] : perform->availableTools) {
                if (tool.IsAlive()) {
                    Ecs::Extensions::MarkToRemove(tool);
                }
            }
            // The same order holds for the tools: mark each living one first, then clear the map
            // that was walked.
            perform->ClearTools();
        }
    }
}

}  // namespace Cobbleton::Units
