/*
 * Carries visual effects from a shooter to its shots and plays them. One system gives the entities
 * in a gun's registry their own EffectsComponent, and another uses such a component on ammo to
 * turn a hit effect's id into the full effect, then removes it. The other two play the muzzle
 * flash of a gun that has fired and the end effect of ammo about to be destroyed. Each returns
 * early when its filter is empty.
 */
#include "combat/weapons/ShotEffects.h"

#include <string>

#include "combat/battle/HitComponents.h"
#include "combat/weapons/GunComponents.h"
#include "fx/IVFXPlayer.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/math/Quaternion.h"
#include "world/common/EffectsComponent.h"
#include "world/common/EntityRegistry.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Ecs::Common::EffectsComponent;
using Ecs::Common::EntityRegistry;

void AmmoOverrideEffectsRegistrySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<GunReadyFrame>()
                   .With<Gun>()
                   .With<AmmoOverrideEffects>()
                   .With<EntityRegistry>()
                   .Build();
}

// Builds a separate component for each live entity in the registry, starting from the owner's
// effects and adding the gun's overrides on top.
void AmmoOverrideEffectsRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& effects = world.GetStash<EffectsComponent>();
    filter_->ForEach(world.GetStash<Gun>(), world.GetStash<AmmoOverrideEffects>(), world.GetStash<EntityRegistry>(),
                     [&](Entity, Gun& gun, AmmoOverrideEffects& overrides, EntityRegistry& registry) {
                         // The owner may have no effects, in which case the copies hold the gun's
                         // overrides alone.
                         const EffectsComponent* owner = effects.TryGet(gun.owner);
                         for (std::size_t i = 0; i < registry.Count(); ++i) {
                             // The registry can still list entities that have died, and a
                             // component must not be set on those.
                             if (!registry[i].IsAlive()) {
                                 continue;
                             }
                             EffectsComponent copy;
                             if (owner != nullptr) {
                                 copy.settings = owner->settings;
                                 copy.overrideEffects = owner->overrideEffects;
                             }
                             copy.AddOverrideEffects(overrides.overrideEffects);
                             effects.Set(registry[i], std::move(copy));
                         }
                     });
}

ShootingAnimationSystem::ShootingAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx) : vfx_(std::move(vfx)) {}

void ShootingAnimationSystem::OnAwake() {
    filter_ = &World()->Filter().With<GunshotFiredFrame>().With<EffectsComponent>().Build();
}

// Without a VFX player the system does nothing, so shots go on with no flash.
void ShootingAnimationSystem::OnUpdate(float) {
    if (filter_->IsEmpty() || vfx_ == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& guns = world.GetStash<Gun>();
    auto& lucky = world.GetStash<LuckyGun>();
    filter_->ForEach(world.GetStash<EffectsComponent>(), [&](Entity entity, EffectsComponent& effects) {
        const Gun* gun = guns.TryGet(entity);
        // The filter does not ask for Gun, so it is checked here. The shoot point's transform may
        // be gone by now, and the position and direction below depend on it.
        if (gun == nullptr || gun->shootPoint.transform.Get() == nullptr) {
            return;
        }
        // The getters return a reference even when there is no such effect and report that through
        // exists, so both the flag and the asset are checked before playing.
        bool exists = false;
        const Fx::PointedVFX& muzzle =
            lucky.Has(entity) ? effects.GetLuckyMuzzleEffect(exists) : effects.GetMuzzleEffect(exists);
        Kestrel::Engine::GameObject* vfx = muzzle.vfx.Get();
        if (!exists || vfx == nullptr) {
            return;
        }
        vfx_->PlayVfx(*vfx, gun->shootPoint.Point(),
                      Kestrel::Engine::Quaternion::LookRotation(gun->shootPoint.Direction()), 1.0f, {});
    });
}

void AmmoOverrideEffectsSystem::OnAwake() {
    filter_ = &World()->Filter().With<Ammo>().With<EffectsComponent>().With<AttackerHitEffect>().Build();
}

// Handles an ammo entity once: removing its EffectsComponent at the end takes it out of this
// filter. Ammo that has not been given that component is not matched.
void AmmoOverrideEffectsSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& effects = world.GetStash<EffectsComponent>();
    filter_->ForEachHolding(effects, world.GetStash<AttackerHitEffect>(),
                            [&](Entity entity, EffectsComponent& own, AttackerHitEffect& hit) {
                                const Fx::PointedVFX* found = own.FindOverride(hit.hitVfx.id);
                                if (found == nullptr) {
                                    // An unknown id is treated as an error in the data, not as a
                                    // missing decoration. The exception leaves the loop, so ammo
                                    // after this one is not resolved in this pass.
                                    throw Kestrel::ArgumentOutOfRangeException(
                                        "Ключ " + hit.hitVfx.id + " не найден в AmmoOverrideEffects");
                                }
                                // Copy first, remove second: found was looked up in the component
                                // that the next line takes away.
                                hit.hitVfx = *found;
                                effects.Remove(entity);
                            });
}

AmmoDestroyEffectSystem::AmmoDestroyEffectSystem(std::shared_ptr<Fx::IVFXPlayer> vfx) : vfx_(std::move(vfx)) {}

// Matches ammo that is flagged for destruction but still exists, so this has to run before the
// flagged entities are destroyed; afterwards there would be no position to read.
void AmmoDestroyEffectSystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<Ammo>()
                   .With<AmmoDestroyEffect>()
                   .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                   .Build();
}

void AmmoDestroyEffectSystem::OnUpdate(float) {
    if (filter_->IsEmpty() || vfx_ == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& registries = world.GetStash<EntityRegistry>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    filter_->ForEach(world.GetStash<AmmoDestroyEffect>(), [&](Entity entity, AmmoDestroyEffect& effect) {
        const EntityRegistry* registry = registries.TryGet(entity);
        // A non-empty registry on the ammo counts as a hit; a missing one counts the same as an
        // empty one, as no hit.
        const bool struck = registry != nullptr && !registry->IsEmpty();
        // Ammo that ends without a hit plays its effect whatever playVFXOnHit says. With one entry
        // in the registry it plays only if playVFXOnHit is true.
        if (effect.vfx == nullptr || (struck && !effect.playVFXOnHit)) {
            return;
        }
        const Ecs::Common::TransformComponent* transform = transforms.TryGet(entity);
        // Without a transform there is no place to show the effect, so it is skipped.
        if (transform == nullptr || transform->Transform() == nullptr) {
            return;
        }
        vfx_->PlayVfx(*effect.vfx, transform->Position(), 1.0f, {});
    });
}

}  // namespace Cobbleton::Combat
