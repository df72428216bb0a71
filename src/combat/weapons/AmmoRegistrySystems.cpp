/*
 * Passes gun settings on to freshly fired ammo and lets ammo react to its own hits, with
 * EntityRegistry as the link. On a gun the registry lists the ammo fired this frame; on an ammo, a
 * non-empty one means that it made damage. The gun systems write LuckyHit and HomingAmmo onto the
 * listed ammo; the ammo systems then steer it, end its homing or mark it for removal. The cleanup
 * systems must run after the frame's readers, or the same shots and hits would be handled again.
 */
#include "combat/weapons/AmmoRegistrySystems.h"

#include "combat/death/DeathComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/engine/math/Quaternion.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {

using Ecs::Common::EntityRegistry;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::Vector3;

void LuckyAmmoGunRegistrySystem::OnAwake() {
    filter_ = &World()->Filter().With<GunReadyFrame>().With<LuckyGun>().With<EntityRegistry>().Build();
}

void LuckyAmmoGunRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& hits = World()->GetStash<LuckyHit>();
    filter_->ForEach(World()->GetStash<LuckyGun>(), World()->GetStash<EntityRegistry>(),
                     [&](Entity, LuckyGun& gun, EntityRegistry& registry) {
                         for (std::size_t i = 0; i < registry.Count(); ++i) {
                             if (registry[i].IsAlive()) {
                                 hits.Set(registry[i], {gun.bossDamagePercent});
                             }
                         }
                     });
}

void HomingAmmoGunRegistrySystem::OnAwake() {
    filter_ = &World()->Filter().With<Gun>().With<HomingGun>().With<EntityRegistry>().Build();
}

// Without GunReadyFrame in the filter, this relies on the registry being empty outside the firing
// frame. A second pass over the same ammo would save the overridden range as the original one.
void HomingAmmoGunRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& targets = world.GetStash<TargetComponent>();
    auto& ammos = world.GetStash<Ammo>();
    auto& homings = world.GetStash<HomingAmmo>();
    filter_->ForEach(world.GetStash<Gun>(), world.GetStash<HomingGun>(), world.GetStash<EntityRegistry>(),
                     [&](Entity, Gun& gun, HomingGun& homing, EntityRegistry& registry) {
                         // The target is taken once, at firing: if the owner picks another one
                         // later, ammo in flight keeps this one. An owner without a
                         // TargetComponent gives a default Entity.
                         const TargetComponent* target = targets.TryGet(gun.owner);
                         const Entity current = target != nullptr ? target->current : Entity{};
                         for (std::size_t i = 0; i < registry.Count(); ++i) {
                             Ammo* ammo = registry[i].IsAlive() ? ammos.TryGet(registry[i]) : nullptr;
                             if (ammo == nullptr) {
                                 continue;
                             }
                             // The range is saved before it is overwritten: with a range of 10 and
                             // an override of 30 the ammo flies with 30 and keeps 10 in
                             // originFlightRange.
                             homings.Set(registry[i], {current, homing.destroyOnTargetDeath, ammo->flightRange});
                             if (homing.overridedFlightRange != 0) {
                                 ammo->flightRange = homing.overridedFlightRange;
                             }
                         }
                     });
}

// Guns carry OneHitAmmo and a registry too, so With<Ammo> is what keeps a gun from being marked
// for removal when it fires.
void OneHitAmmoRegistrySystem::OnAwake() {
    filter_ = &World()->Filter().With<Ammo>().With<OneHitAmmo>().With<EntityRegistry>().Build();
}

void OneHitAmmoRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<EntityRegistry>(), [](Entity ammo, EntityRegistry& registry) {
        if (!registry.IsEmpty()) {
            Ecs::Extensions::MarkToRemove(ammo);
        }
    });
}

bool HomingAmmoRegistrySystem::IsValidTarget(Kestrel::Ecs::World& world, Entity target) {
    // The world is compared before the stashes are asked, because an entity of another world has
    // no meaning in them.
    if (!Units::IsAliveEntity(target) || target.World() != &world) {
        return false;
    }
    return world.GetStash<HealthComponent>().Has(target) && !world.GetStash<IgnorableTargetFlag>().Has(target) &&
           !world.GetStash<IsDeadFlag>().Has(target) && !world.GetStash<ShouldDieFlag>().Has(target);
}

void HomingAmmoRegistrySystem::OnAwake() {
    filter_ = &World()->Filter().With<Ammo>().With<HomingAmmo>().With<EntityRegistry>().Build();
}

void HomingAmmoRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& homings = world.GetStash<HomingAmmo>();
    filter_->ForEachHolding(
        world.GetStash<Ammo>(), homings, world.GetStash<EntityRegistry>(),
        [&](Entity entity, Ammo& ammo, HomingAmmo& homing, EntityRegistry& registry) {
            if (!IsValidTarget(world, homing.target)) {
                if (homing.destroyOnTargetDeath) {
                    Ecs::Extensions::MarkToRemove(entity);
                }
                homings.Remove(entity);
                return;
            }
            // Removing HomingAmmo makes the first damage end the homing for good. The saved range
            // is read before Remove, which ends the component: an ammo flying with 30 over an
            // original 10 gets its 10 back.
            if (!registry.IsEmpty()) {
                ammo.flightRange = homing.originFlightRange;
                homings.Remove(entity);
            }
        });
}

void AmmoHomingSystem::OnAwake() { filter_ = &World()->Filter().With<HomingAmmo>().Build(); }

void AmmoHomingSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    filter_->ForEach(world.GetStash<HomingAmmo>(), [&](Entity entity, HomingAmmo& homing) {
        const Ecs::Common::TransformComponent* own = transforms.TryGet(entity);
        const Ecs::Common::TransformComponent* target =
            Units::IsAliveEntity(homing.target) ? transforms.TryGet(homing.target) : nullptr;
        if (own == nullptr || target == nullptr || own->Transform() == nullptr || target->Transform() == nullptr) {
            return;
        }
        const Vector3 difference = target->Position() - own->Position();
        if (difference.Magnitude() <= 1e-5f) {
            return;
        }
        // Height is dropped after normalizing: a difference of (3, 4, 0) gives (0.6, 0.8, 0) and
        // then a flat (0.6, 0, 0). A target straight above or below leaves a flat of zero, which
        // names no facing, so the rotation stays.
        const Vector3 direction = difference.Normalized();
        const Vector3 flat{direction.x, 0, direction.z};
        if (flat.SqrMagnitude() <= Vector3::kEpsilonNormalSqrt) {
            return;
        }
        own->SetRotation(Kestrel::Engine::Quaternion::LookRotation(flat));
    });
}

void GunRegistryCleanupSystem::OnAwake() { filter_ = &World()->Filter().With<Gun>().With<EntityRegistry>().Build(); }

void GunRegistryCleanupSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<EntityRegistry>(), [](Entity, EntityRegistry& registry) { registry.Clear(); });
}

void AmmoRegistryCleanupSystem::OnAwake() {
    filter_ = &World()->Filter().With<Ammo>().With<EntityRegistry>().Build();
}

// Only the list is emptied, the component stays, so the ammo still matches the filters. Without
// this a hit of an earlier frame would pass for new damage.
void AmmoRegistryCleanupSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<EntityRegistry>(), [](Entity, EntityRegistry& registry) { registry.Clear(); });
}

}  // namespace Cobbleton::Combat
