/*
 * Runs a boomerang weapon from the throw to the catch, with BoomerangWeaponWearer as the shared
 * state. BoomerangSystem tags the firing gun with its owner, and the tag must be copied to the
 * ammo in that same frame, while the gun's registry still lists it. When tagged ammo ends,
 * BoomerangReturnSystem puts HasReturningBoomerangWeapon on the owner, which lets the timers run
 * until the weapon is back in the hand. It has to run while the ended ammo still has its
 * DestroyEntityFlag and transform.
 */
#include "combat/weapons/BoomerangSystems.h"

#include <fmt/format.h>

#include "combat/battle/HitComponents.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "combat/weapons/GunComponents.h"
#include "fx/IVFXPlayer.h"
#include "items/components/WearableConfig.h"
#include "platform/engine/Debug.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

void SetWeaponWearableActive(Kestrel::Ecs::World& world, Entity unit, bool active) {
    const auto* wearables = world.GetStash<Units::UnitWearableComponent>().TryGet(unit);
    if (wearables == nullptr) {
        return;
    }
    if (Items::WearableConfig* skin = wearables->GetShownWearable(Units::WearableSlot::Weapon).skin.Get()) {
        skin->GetGameObject().SetActive(active);
    }
}

void BoomerangSystem::OnAwake() {
    wearers_ = &World()->Filter().With<BoomerangWeaponWearer>().Build();
    guns_ = &World()->Filter().With<Gun>().With<GunReadyFrame>().Build();
}

void BoomerangSystem::OnUpdate(float) {
    if (wearers_->IsEmpty() || guns_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& guns = world.GetStash<Gun>();
    auto& boomerangs = world.GetStash<Boomerang>();
    auto& wearables = world.GetStash<Units::UnitWearableComponent>();
    wearers_->ForEach(world.GetStash<BoomerangWeaponWearer>(), [&](Entity unit, BoomerangWeaponWearer& wearer) {
        // Guns are entities of their own, so a wearer's gun is found by comparing owners; a wearer
        // that fires several guns in one frame gets each of them tagged.
        for (const Entity gun : *guns_) {
            if (guns.Get(gun).owner != unit || !wearables.Has(unit)) {
                continue;
            }
            SetWeaponWearableActive(world, unit, false);
            wearer.isReturned = false;
            boomerangs.Set(gun, {unit});
        }
    });
}

BoomerangReturnSystem::BoomerangReturnSystem(std::shared_ptr<Fx::IVFXPlayer> vfx) : vfx_(std::move(vfx)) {}

void BoomerangReturnSystem::OnAwake() {
    returning_ = &World()
                      ->Filter()
                      .With<HasReturningBoomerangWeapon>()
                      .With<Units::UnitAnimator>()
                      .With<BoomerangWeaponWearer>()
                      .Build();
    ended_ = &World()
                  ->Filter()
                  .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                  .With<Boomerang>()
                  .With<Ecs::Common::TransformComponent>()
                  .Build();
}

// Works in two phases that never share a call for one unit: the delay, then the clip. With
// returnDelayAfterHit 0.5, returnClipDuration 0.5 and frames of 0.25, the second call shows the
// weapon and starts the clip, and the fourth sets isReturned. Time beyond a limit is not carried
// over, as each timer goes back to 0.
void BoomerangReturnSystem::ReturnWeaponWithDelay(float deltaTime) {
    if (returning_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& returning = world.GetStash<HasReturningBoomerangWeapon>();
    returning_->ForEach(
        world.GetStash<Units::UnitAnimator>(), world.GetStash<BoomerangWeaponWearer>(),
        [&](Entity unit, Units::UnitAnimator& animator, BoomerangWeaponWearer& wearer) {
            if (wearer.isReturning) {
                wearer.returnClipTimer += deltaTime;
                if (wearer.returnClipTimer >= wearer.returnClipDuration) {
                    wearer.isReturning = false;
                    wearer.isReturned = true;
                    wearer.returnClipTimer = 0;
                    // Left in place, the marker would start the delay and the clip over again from
                    // the next frame.
                    returning.Remove(unit);
                }
                return;
            }
            wearer.returnDelayTimer += deltaTime;
            if (wearer.returnDelayTimer >= wearer.returnDelayAfterHit) {
                animator.AnimateReturnWeapon(wearer.returnClipSpeedMultiplier);
                wearer.isReturning = true;
                wearer.returnDelayTimer = 0;
                SetWeaponWearableActive(world, unit, true);
            }
        });
}

void BoomerangReturnSystem::OnUpdate(float deltaTime) {
    // The timers come before the early exit below, so they also run in frames in which no
    // boomerang ends. A return begun further down starts counting in the next frame.
    ReturnWeaponWithDelay(deltaTime);
    if (ended_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& wearers = world.GetStash<BoomerangWeaponWearer>();
    auto& effects = world.GetStash<Ecs::Common::EffectsComponent>();
    auto& returning = world.GetStash<HasReturningBoomerangWeapon>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    ended_->ForEach(world.GetStash<Boomerang>(), [&](Entity ammo, Boomerang& boomerang) {
        const Entity owner = boomerang.owner;
        if (!Units::IsAliveEntity(owner)) {
            return;
        }
        const BoomerangWeaponWearer* wearer = wearers.TryGet(owner);
        if (wearer == nullptr) {
            return;
        }
        const Ecs::Common::EffectsComponent* ownerEffects = effects.TryGet(owner);
        // Without an EffectsComponent this stays false and effect is null, so effect may be used
        // only where exists is true.
        bool exists = false;
        const Fx::PointedVFX* effect =
            ownerEffects != nullptr ? &ownerEffects->GetEffect(wearer->hitVfxKey, exists) : nullptr;
        if (!exists) {
            if (reported_.emplace(owner.Id().Value(), wearer->hitVfxKey).second) {
                Kestrel::Engine::Debug::LogError(
                    fmt::format(fmt::runtime(MissingEffectMessage), owner.Id().Value(), wearer->hitVfxKey));
            }
        }
        // Several boomerangs of one owner can end together, or during a return already running.
        // The timers live in the wearer and not in this marker, so a further one does not restart
        // them.
        returning.TryAdd(owner);
        const Ecs::Common::TransformComponent& transform = transforms.Get(ammo);
        if (exists && vfx_ != nullptr && effect->vfx.Get() != nullptr && transform.Transform() != nullptr) {
            vfx_->PlayVfx(*effect->vfx.Get(), transform.Position(), 1.0f, {});
        }
    });
}

}  // namespace Cobbleton::Combat
