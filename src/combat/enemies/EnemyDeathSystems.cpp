/*
 * Carries out the deaths of units flagged with `ShouldDieFlag`: effects and animation, the drop,
 * the events and the spawn point's count. The systems don't call each other; they work together
 * through component flags on the dying unit. `EnemyDeathSystem` ends the sequence by swapping
 * `ShouldDieFlag` for `IsDeadFlag` and `UnitDecaying`, so the effect, animation and spawn point
 * systems must see a unit before that swap. Explosive and ordinary deaths are kept apart by
 * `ShouldDieWithExplosion`, while drops and events are common to both.
 */
#include "combat/enemies/EnemyDeathSystems.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "combat/components/CombatComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/Debug.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/animation/UnitAnimator.h"
#include "units/death/UnitDecaying.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

EnemyDeathEffectSystem::EnemyDeathEffectSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken token)
    : vfx_(std::move(vfx)), token_(std::move(token)) {}

// With prefix "death_" and id "fire" the key is "death_fire". With an empty id it is the fallback,
// or the bare prefix when `emptyIdIsDefault` is false. The result stays in `key_` until the next
// call, so callers can still log it after playing.
void EnemyDeathEffectSystem::BuildKey(const char* prefix, const std::string& sourceId, const char* fallback,
                                      bool emptyIdIsDefault) {
    if (sourceId.empty() && emptyIdIsDefault) {
        key_.assign(fallback);
    } else {
        key_.assign(prefix).append(sourceId);
    }
}

bool EnemyDeathEffectSystem::PlayKeyOrFallback(Entity unit, const char* fallback, Placement placement) {
    // The comparison skips a second lookup of the same key when `BuildKey` has already chosen the
    // fallback.
    return TryPlay(unit, key_, placement) || (key_ != fallback && TryPlay(unit, fallback, placement));
}

// The result says whether the unit has an effect under `key`, not whether anything was played. An
// effect that exists but can't be shown still returns true, so the fallback is not tried in its
// place.
bool EnemyDeathEffectSystem::TryPlay(Entity unit, std::string_view key, Placement placement) {
    Kestrel::Ecs::World& world = *World();
    const auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit);
    if (effects == nullptr) {
        return false;
    }
    bool exists = false;
    const Fx::PointedVFX& effect = effects->GetEffect(key, exists);
    if (!exists) {
        return false;
    }
    // The player is an optional dependency and an effect entry may have no asset; both count as
    // found.
    if (vfx_ == nullptr || !effect.vfx) {
        return true;
    }
    const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(unit);
    // The component can be present while its engine transform is null, so both are checked before
    // a position is read.
    const bool placed = transform != nullptr && transform->Transform() != nullptr;
    if (placement == Placement::AtPosition) {
        if (placed) {
            vfx_->PlayVfx(*effect.vfx, transform->Position(), 1.0f, token_);
        }
    } else if (Kestrel::Engine::Transform* anchor = effects->GetPoint(effect.point)) {
        vfx_->PlayVfx(*effect.vfx, *anchor, 1.0f, token_);
    } else if (placed) {
        vfx_->PlayVfx(*effect.vfx, transform->Position(), transform->Transform()->Rotation(), 1.0f, token_);
    }
    return true;
}

EnemyExplosionSystem::EnemyExplosionSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken token)
    : EnemyDeathEffectSystem(std::move(vfx), std::move(token)) {}

void EnemyExplosionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // `ShouldDieFlag` is not required here, so a unit that has already lost it is still cleared
    // away. `effects_` does require it, because the effect key comes from the flag's `sourceId`.
    corpses_ = &world.Filter()
                    .With<ShouldDieWithExplosion>()
                    .With<ExplosiveDeathKeys>()
                    .Without<Units::ShouldDestroyUnitFlag>()
                    .Build();
    effects_ = &world.Filter()
                    .With<ExplosiveDeathKeys>()
                    .With<ShouldDieWithExplosion>()
                    .With<ShouldDieFlag>()
                    .With<Ecs::Common::EffectsComponent>()
                    .With<Ecs::Common::TransformComponent>()
                    .Build();
}

void EnemyExplosionSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!corpses_->IsEmpty()) {
        auto& decaying = world.GetStash<Units::UnitDecaying>();
        auto& destroy = world.GetStash<Units::ShouldDestroyUnitFlag>();
        for (const Entity unit : *corpses_) {
            // An exploded unit is destroyed instead of decaying. The added flag also takes it out
            // of `corpses_`, so it is handled once.
            decaying.Remove(unit);
            destroy.TryAdd(unit);
        }
    }
    if (effects_->IsEmpty()) {
        return;
    }
    constexpr const char* Fallback = "explosion_death_default";
    auto& deaths = world.GetStash<ShouldDieFlag>();
    for (const Entity unit : *effects_) {
        // An empty source id still tries "explosion_death_" first.
        BuildKey("explosion_death_", deaths.Get(unit).sourceId, Fallback, false);
        if (!PlayKeyOrFallback(unit, Fallback, Placement::AtPosition)) {
            // Bad editor data: the unit still dies, drops and goes.
            Kestrel::Engine::Debug::LogError(fmt::format("Не найден эффект взрыва для ключа {}", key_));
        }
    }
}

EnemyDeathAnimationSystem::EnemyDeathAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx,
                                                     Kestrel::CancellationToken token)
    : EnemyDeathEffectSystem(std::move(vfx), std::move(token)) {}

// Leaving out `ShouldDieWithExplosion` keeps a unit from getting both an explosion and a death
// animation.
void EnemyDeathAnimationSystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<EnemyUnitView>()
                   .With<Units::UnitAnimator>()
                   .With<ShouldDieFlag>()
                   .Without<ShouldDieWithExplosion>()
                   .Build();
}

void EnemyDeathAnimationSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& deaths = world.GetStash<ShouldDieFlag>();
    auto& lucky = world.GetStash<ShouldDieFromLuckyHitFlag>();
    auto& animators = world.GetStash<Units::UnitAnimator>();
    auto& views = world.GetStash<EnemyUnitView>();
    for (const Entity unit : *filter_) {
        const ShouldDieFlag& death = deaths.Get(unit);
        const bool isLucky = lucky.Has(unit);
        animators.Get(unit).AnimateDeath(static_cast<int>(death.sourceType), isLucky);
        views.Get(unit).SetDie(isLucky);
        const char* fallback = isLucky ? "death_lucky_default" : "death_default";
        // Luck changes only the fallback, not the first key: a lucky death from "sword" tries
        // "death_sword", then "death_lucky_default". With an empty id the fallback is used
        // directly.
        BuildKey("death_", death.sourceId, fallback, true);
        // The result is dropped on purpose of flow: a unit with neither effect simply dies without
        // one, and nothing is logged.
        PlayKeyOrFallback(unit, fallback, Placement::AtAnchorOrPose);
    }
}

EnemyDeathSystem::EnemyDeathSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                   std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : questEvents_(std::move(questEvents)), analytics_(std::move(analytics)) {}

void EnemyDeathSystem::OnAwake() {
    filter_ = &World()->Filter().With<EnemyUnitComponent>().With<ShouldDieFlag>().Build();
}

void EnemyDeathSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& enemies = world.GetStash<EnemyUnitComponent>();
    auto& kinds = world.GetStash<EnemyUnitTemplate>();
    auto& deaths = world.GetStash<ShouldDieFlag>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity enemy : *filter_) {
        const EnemyUnitComponent& unit = enemies.Get(enemy);
        // The template entity may be gone by now. The quest event and the drop are then skipped,
        // but the enemy is still reported and marked dead.
        const EnemyUnitTemplate* kind = unit.templateEntity.IsAlive() ? kinds.TryGet(unit.templateEntity) : nullptr;
        const auto* transform = transforms.TryGet(enemy);
        const Kestrel::Engine::Vector3 position =
            transform != nullptr && transform->Transform() != nullptr ? transform->Position() : Kestrel::Engine::Vector3{};
        if (kind != nullptr) {
            if (questEvents_ != nullptr) {
                questEvents_->FireEvent(Quest::EnemyDeathEvent{kind->id});
            }
            // Takes the drop of the highest level at or below the enemy's that has one. For level
            // index 5 in a kind of 4 levels, `top` is 3; if levels 3 and 2 have no drop, level 1
            // is used and the loop stops. The size is cast to int before the subtraction, so a
            // kind without levels gives -1 and the loop never runs.
            const int top = std::min(unit.level, static_cast<int>(kind->levels.size()) - 1);
            for (int level = top; level >= 0; --level) {
                const auto& drop = kind->levels[static_cast<std::size_t>(level)].drop;
                if (drop.empty()) {
                    continue;
                }
                Items::SpawnPickup request;
                request.items = drop;
                request.sourceOrigin = {position, 0};
                request.targetOrigin = {position, 2};
                request.source = enemy;
                request.sourceType = Items::ItemSourceType::EnemyDrop;
                request.originId = kind->id;
                // The request gets an entity of its own, so it does not depend on the enemy's
                // components.
                world.GetStash<Items::SpawnPickup>().Set(world.CreateEntity(), std::move(request));
                break;
            }
        }
        if (analytics_ != nullptr) {
            analytics_->SendEnemyDeath(enemy, position, deaths.Get(enemy).sourceId);
        }
        world.GetStash<IsDeadFlag>().TryAdd(enemy);
        world.GetStash<Units::UnitDecaying>().TryAdd(enemy);
        // Removed last, because `sourceId` is read from the flag above. If it stayed, the enemy
        // would match the filter again and repeat its quest event and drop on the next update.
        deaths.Remove(enemy);
    }
}

void EnemyRespawnSystem::OnAwake() {
    filter_ =
        &World()->Filter().With<EnemySpawnPointTenant>().With<ShouldDieFlag>().Without<IsDeadFlag>().Build();
}

// Nothing here marks an enemy as counted. A death is counted once because `EnemyDeathSystem`
// removes `ShouldDieFlag` and adds `IsDeadFlag`, either of which takes the enemy out of this
// filter.
void EnemyRespawnSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& tenants = world.GetStash<EnemySpawnPointTenant>();
    auto& points = world.GetStash<EnemySpawnPointComponent>();
    auto& awaiting = world.GetStash<AwaitPreviousWaveDieFlag>();
    for (const Entity enemy : *filter_) {
        const Entity spawnPoint = tenants.Get(enemy).spawnPoint;
        EnemySpawnPointComponent* point = spawnPoint.IsAlive() ? points.TryGet(spawnPoint) : nullptr;
        if (point == nullptr) {
            continue;
        }
        // With a count of 3, two deaths leave 1 and the third reaches 0 and ends the wait.
        if (--point->enemiesCount <= 0) {
            awaiting.Remove(spawnPoint);
        }
    }
}

}  // namespace Cobbleton::Combat
