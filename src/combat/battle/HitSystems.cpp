/*
 * Turns a request to strike into damage entities. HitCreationSystem fixes the striker's data and
 * damage in a Hit and adds the registry and collision frame that detection needs.
 * HitDetectionSystem then makes one damage entity for each valid target and lists it in the hit's
 * registry. The single-target and splash systems read that list to favour the unit nearest the
 * attacker, so they must run after detection and before the registry is cleared. The attacker is
 * kept by id and last known place, because a hit can outlive it.
 */
#include "combat/battle/HitSystems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "combat/attack/AttackComponent.h"
#include "combat/components/CombatComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/base/InternedText.h"
#include "platform/engine/Debug.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Ecs::Common::EffectsComponent;
using Ecs::Common::EntityRegistry;
using Ecs::Common::TransformComponent;
using Kestrel::Ecs::Entity;

using Kestrel::Engine::Vector3;

namespace {

// Takes a sum made in 64 bits back to int without wrapping: 2147483647 + 10 stays 2147483647.
int Saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// truncate(percent / 100 × base) in single precision, clamped to the int range.
std::int64_t PercentOf(int percent, int base) {
    // For 50 percent of 15 the share is 7.5, which truncates to 7; a negative share is also cut
    // towards zero. Single precision holds whole numbers exactly only up to 16777216, so larger
    // results may be slightly off.
    const float share = static_cast<float>(percent) / 100.0f * static_cast<float>(base);
    if (!std::isfinite(share)) {
        return share > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    // The limits are compared as doubles because a float cannot hold 2147483647 exactly and would
    // round it up past the int range.
    return static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(share)),
                                                static_cast<double>(std::numeric_limits<int>::min()),
                                                static_cast<double>(std::numeric_limits<int>::max())));
}

// The tile id and the position of an entity, where it has them.
void ReadPlace(Kestrel::Ecs::World& world, Entity entity, std::string& tileId, Vector3& position) {
    // An entity without the tile component leaves tileId as it was, whereas one whose tile is gone
    // empties it. The position is likewise kept when there is no transform, so callers can pass in
    // their last known values.
    if (const auto* tile = world.GetStash<Units::CurrentTileComponent>().TryGet(entity)) {
        const Stages::TileView* view = tile->tile.Get();
        tileId = view != nullptr ? view->Id() : std::string();
    }
    if (const auto* transform = world.GetStash<TransformComponent>().TryGet(entity);
        transform != nullptr && transform->Transform() != nullptr) {
        position = transform->Position();
    }
}

}  // namespace

// An entity that still exists but no longer counts as alive gives false too. It may already have
// been written to the out parameter by then, so use that only after a true result.
bool TryFindEntity(Kestrel::Ecs::World& world, Kestrel::Ecs::EntityId id, Entity& entity) {
    if (!id.IsValid() || !world.TryGetEntity(id, entity)) {
        return false;
    }
    return Units::IsAliveEntity(entity);
}

Kestrel::Engine::LayerMask Hit::DefaultHitLayer() {
    const int layer = Kestrel::Engine::LayerMask::NameToLayer("Unit");
    if (layer < 0) {
        throw Kestrel::InvalidOperationException(
            "The project has no layer named \"Unit\", which hits detect");
    }
    return Kestrel::Engine::LayerMask::Single(layer);
}

HitCreationSystem::HitCreationSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer)
    : randomizer_(std::move(randomizer)) {}

void HitCreationSystem::OnAwake() {
    // The first battle system: a project without the hit layer fails here, not in the first strike.
    Hit::DefaultHitLayer();
    filter_ = &World()->Filter().With<CreateHitRequest>().Build();
}

void HitCreationSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& requests = World()->GetStash<CreateHitRequest>();
    filter_->ForEach(requests, [this, &requests](Entity hit, CreateHitRequest& request) {
        // Copied before the request is removed, since the reference into the stash must not be
        // read after that. Removing the request first makes each one handled once, whether or not
        // a hit comes of it.
        const Entity attacker = request.attacker;
        requests.Remove(hit);
        if (!Units::IsAliveEntity(attacker)) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "CreateHitRequest: the attacker of hit {} is gone; no hit is made", hit.Id().Value()));
            // The hit entity has no Hit and will never get one, so it is discarded with the
            // request.
            Ecs::Extensions::MarkToRemove(hit);
            return;
        }
        Create(hit, attacker);
    });
}

// Works out who struck, then the damage, the effect, the source and the place. An attacker that is
// no player, turret or enemy still makes a hit, only with an empty model id. Components that shape
// the result, such as LuckyHit and HitSource, have to be on the hit entity before this runs.
void HitCreationSystem::Create(Entity hit, Entity attacker) {
    Kestrel::Ecs::World& world = *World();
    std::string_view modelId;
    bool isTurret = false;
    if (const auto* player = world.GetStash<Units::PlayerUnitStateComponent>().TryGet(attacker)) {
        modelId = player->id;
    } else if (const auto* turret = world.GetStash<TurretComponent>().TryGet(attacker)) {
        modelId = turret->id;
        isTurret = true;
    } else if (const auto* enemy = world.GetStash<EnemyUnitComponent>().TryGet(attacker)) {
        // The id and the boss mark belong to the enemy's template, not to the unit. Without that
        // template data the hit gets no EnemyHit.
        if (const auto* kind = world.GetStash<EnemyUnitTemplate>().TryGet(enemy->templateEntity)) {
            App::EnemyLogType type = App::EnemyLogType::Melee;
            // Boss is tested first, so a boss with a ranged weapon is still reported as Boss.
            if (kind->isBoss) {
                type = App::EnemyLogType::Boss;
            } else if (const auto* storage = world.GetStash<ModificationStorage>().TryGet(attacker);
                       storage != nullptr && storage->HasModification<IRangeWeaponModification>(attacker)) {
                type = App::EnemyLogType::Range;
            }
            world.GetStash<EnemyHit>().Set(hit, {kind->id, type});
            modelId = kind->id;
        }
    }

    Hit created;
    created.entityId = attacker.Id();
    // Until here modelId may only point at text inside a component of the attacker or its
    // template. The interned view does not depend on them, so the Hit and its copies can outlive
    // both.
    created.modelId = Kestrel::Intern(modelId);
    if (const auto* team = world.GetStash<TeamComponent>().TryGet(attacker)) {
        created.team = team->team;
    }
    // Rolled once for the whole hit, so every target struck by it shares the same critical result
    // and base value.
    created.attackDamage = CreateDamage(hit, attacker);

    // For a turret with a living operator, the effect and the place read below are the operator's.
    // The id, model, team and damage remain the turret's.
    Entity view = attacker;
    if (isTurret) {
        if (const auto* seat = world.GetStash<TurretHasOperator>().TryGet(attacker);
            seat != nullptr && Units::IsAliveEntity(seat->entity)) {
            view = seat->entity;
        }
    }

    if (const auto* effects = world.GetStash<EffectsComponent>().TryGet(view)) {
        bool exists = false;
        const Fx::PointedVFX& effect = world.GetStash<LuckyHit>().Has(hit)
                                           ? effects->GetLuckyHitEffect(exists)
                                           : effects->GetHitEffect(exists);
        if (exists) {
            world.GetStash<AttackerHitEffect>().Set(hit, {effect});
        }
    }

    if (const auto* source = world.GetStash<HitSource>().TryGet(hit)) {
        created.sourceId = source->sourceId;
        created.sourceType = source->sourceType;
    }
    // The Hit is moved away here, which is why the position info below takes the id from the
    // attacker again.
    world.GetStash<Hit>().Set(hit, std::move(created));

    AttackerPositionInfo info;
    info.entityId = attacker.Id();
    ReadPlace(world, view, info.tileId, info.position);
    world.GetStash<AttackerPositionInfo>().Set(hit, std::move(info));

    auto& registries = world.GetStash<EntityRegistry>();
    // Anything the hit entity already carries is kept; only a missing registry or collision frame
    // is created. Detection skips a hit that lacks either.
    if (!registries.Has(hit)) {
        registries.Set(hit, EntityRegistry::Create());
    }
    auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
    if (!frames.Has(hit)) {
        frames.Set(hit, Units::CollisionUpdateFrame::Create());
    }
}

int HitCreationSystem::CreateDamage(Entity hit, Entity attacker) {
    Kestrel::Ecs::World& world = *World();
    const auto* stats = world.GetStash<Units::UnitStatsComponent>().TryGet(attacker);
    const auto* attack = world.GetStash<AttackComponent>().TryGet(attacker);
    // The unit's attack and the attack component's damage add up, and a missing one counts as 0.
    // The sum is made in 64 bits so that two large values can't wrap.
    const int base = Saturate(std::int64_t{stats != nullptr ? stats->modifiedStats.attack : 0} +
                              std::int64_t{attack != nullptr ? attack->damage : 0});
    const int chance = stats != nullptr ? stats->modifiedStats.criticalChance : 0;
    if (!randomizer_->IsRolled(chance)) {
        return base;
    }
    // The flag goes on the hit entity, so the critical result stays readable after the value has
    // been merged into attackDamage.
    world.GetStash<IsCriticalDamageFlag>().TryAdd(hit);
    // criticalDamage is a share added on top of the base, not a multiplier of it: a base of 20
    // with 50 gives 20 + 10 = 30.
    return Saturate(std::int64_t{base} + PercentOf(stats->modifiedStats.criticalDamage, base));
}

void AttackerPositionInfoUpdateSystem::OnAwake() {
    filter_ = &World()->Filter().With<AttackerPositionInfo>().Build();
}

void AttackerPositionInfoUpdateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    filter_->ForEach(world.GetStash<AttackerPositionInfo>(), [&world](Entity, AttackerPositionInfo& info) {
        Entity attacker;
        // When the attacker is gone the info is left alone, so the nearest-target search still
        // measures from the place where it was last seen.
        if (TryFindEntity(world, info.entityId, attacker)) {
            ReadPlace(world, attacker, info.tileId, info.position);
        }
    });
}

void HitDetectionSystem::OnAwake() {
    // CollisionDataReady holds a hit back until its collision data has arrived; the other three
    // components come from HitCreationSystem.
    filter_ = &World()
                   ->Filter()
                   .With<Hit>()
                   .With<EntityRegistry>()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .Build();
}

void HitDetectionSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& health = world.GetStash<HealthComponent>();
    auto& dead = world.GetStash<IsDeadFlag>();
    auto& invincible = world.GetStash<InvincibleFlag>();
    auto& teams = world.GetStash<TeamComponent>();
    auto& overrides = world.GetStash<OverrideDamageHit>();
    auto& damages = world.GetStash<Damage>();
    auto& hits = world.GetStash<Hit>();
    filter_->ForEach(
        hits, world.GetStash<EntityRegistry>(), world.GetStash<Units::CollisionUpdateFrame>(),
        [&](Entity hitEntity, Hit& hit, EntityRegistry& registry, Units::CollisionUpdateFrame& frame) {
            // The set of entered entities can be absent, and there is then nothing to strike this
            // frame.
            if (!frame.collisionEnter) {
                return;
            }
            for (const Entity target : *frame.collisionEnter) {
                // Passes over targets that are gone, the striker itself, things without health and
                // units already dead. The alive test comes first, so the stash lookups are made
                // only for living entities.
                if (!Units::IsAliveEntity(target) || target.Id() == hit.entityId || !health.Has(target) ||
                    dead.Has(target)) {
                    continue;
                }
                if (invincible.Has(target)) {
                    Kestrel::Engine::Debug::Log("Won't take hit, Invincible");
                    // The hit entity is used up by an invincible target, but the loop goes on, so
                    // other targets entered in the same frame still receive their damage.
                    Ecs::Extensions::MarkToRemove(hitEntity);
                    continue;
                }
                // Only a target with a team can be spared. One that has no TeamComponent is struck
                // whoever the attacker is.
                if (const auto* team = teams.TryGet(target); team != nullptr && team->team == hit.team) {
                    continue;
                }
                const auto* override = overrides.TryGet(hitEntity);
                const Entity damage = Ecs::Extensions::CreateOneFrameEntity(world);
                // The target goes in as the applier. An override replaces the hit's damage
                // completely, including any critical bonus already in it.
                damages.Set(damage, {target, override != nullptr ? override->damage : hit.attackDamage});
                hits.Set(damage, hit);
                // The registry is how the later systems find the damage of this hit; an entity not
                // added here could not be weighed against the others.
                registry.Add(damage);
            }
        });
}

// The registry must not be empty: Count() - 1 would wrap around and index out of range. Both
// callers test for that first. The result is an index into the registry, not an entity.
std::size_t NearestDamage(Kestrel::Ecs::World& world, const EntityRegistry& registry, Vector3 from) {
    auto& damages = world.GetStash<Damage>();
    auto& transforms = world.GetStash<TransformComponent>();
    const auto distance = [&](Entity damageEntity) {
        const Damage* damage = damages.TryGet(damageEntity);
        const TransformComponent* transform =
            damage != nullptr ? transforms.TryGet(damage->applier) : nullptr;
        if (transform == nullptr || transform->Transform() == nullptr) {
            // An entity that can't be measured counts as infinitely far, so it loses to any with a
            // finite distance. If none can be measured, the last index is returned.
            return std::numeric_limits<float>::infinity();
        }
        // Squared distances sort in the same order as real ones, so no root is needed.
        return (transform->Position() - from).SqrMagnitude();
    };
    std::size_t nearest = registry.Count() - 1;
    float nearestDistance = distance(registry[nearest]);
    // Walks down from the last entry to index 0 and replaces the choice only on a strictly smaller
    // distance, so a tie goes to the later entry. For distances 4, 1, 1 the answer is index 2.
    // With a single entry the loop does not run.
    for (std::size_t i = nearest; i-- > 0;) {
        const float d = distance(registry[i]);
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    return nearest;
}

void SingleTargetHitRegistrySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<AttackerPositionInfo>()
                   .With<SingleTargetHit>()
                   .With<EntityRegistry>()
                   .Build();
}

void SingleTargetHitRegistrySystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& damages = world.GetStash<Damage>();
    filter_->ForEach(world.GetStash<AttackerPositionInfo>(), world.GetStash<EntityRegistry>(),
                     [&](Entity, AttackerPositionInfo& info, EntityRegistry& registry) {
                         if (registry.IsEmpty()) {
                             return;
                         }
                         // Held as a copy, because the registry it comes from is cleared below.
                         const Entity kept = registry[NearestDamage(world, registry, info.position)];
                         for (std::size_t i = 0; i < registry.Count(); ++i) {
                             if (registry[i] != kept) {
                                 // Losing entities keep their Hit but lose Damage, which is enough
                                 // for DamageSystem to pass them over.
                                 damages.Remove(registry[i]);
                             }
                         }
                         // The list is rebuilt with the one kept entity, so systems that read it
                         // later don't meet entries without damage.
                         registry.Clear();
                         registry.Add(kept);
                     });
}

void SplashHitRegistrySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<AttackerPositionInfo>()
                   .With<SplashHit>()
                   .With<HitVisuals>()
                   .With<EntityRegistry>()
                   .Build();
}

void SplashHitRegistrySystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& visuals = world.GetStash<HitVisuals>();
    filter_->ForEach(
        world.GetStash<AttackerPositionInfo>(), visuals, world.GetStash<EntityRegistry>(),
        [&](Entity, AttackerPositionInfo& info, HitVisuals& hitVisuals, EntityRegistry& registry) {
            // Without the setting on the hit, no HitVisuals are put on the damage entities here.
            if (registry.IsEmpty() || !hitVisuals.shouldDisableRepeatedHitVfx) {
                return;
            }
            const std::size_t nearest = NearestDamage(world, registry, info.position);
            for (std::size_t i = 0; i < registry.Count(); ++i) {
                if (registry[i].IsAlive()) {
                    // The value means "suppress the effect", so it is false for the nearest entity
                    // alone: with three entries and index 1 nearest, they get true, false, true.
                    // The damage itself is untouched, and all targets are still hurt.
                    visuals.Set(registry[i], {i != nearest});
                }
            }
        });
}

void HitDamageRegistryCleanupSystem::OnAwake() {
    filter_ = &World()->Filter().With<Hit>().With<EntityRegistry>().Build();
}

// Damage entities last one frame while a hit may last longer. Entries left in the list would be
// weighed again next frame as if they were new, so this has to run after the systems that read the
// registry.
void HitDamageRegistryCleanupSystem::OnUpdate(float) {
    filter_->ForEach(World()->GetStash<EntityRegistry>(),
                     [](Entity, EntityRegistry& registry) { registry.Clear(); });
}

void HitCleanupSystem::OnAwake() {
    // Waiting for CollisionDataReady lets the overlap test report before the hit goes. It goes
    // even if nothing was struck, and hits without DestroyOnHitFlag are left alone here.
    filter_ = &World()->Filter().With<Units::CollisionDataReady>().With<DestroyOnHitFlag>().Build();
}

void HitCleanupSystem::OnUpdate(float) {
    for (const Entity hit : *filter_) {
        Ecs::Extensions::MarkToRemove(hit);
    }
}

}  // namespace Cobbleton::Combat
