#pragma once

#include "combat/battle/HitComponents.h"
#include "combat/effects/HitEffectMarkers.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/ShotEffects.h"
#include "platform/ecs/World.h"
#include "world/common/EntityRegistry.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Copies a gun's TMarker onto every ammo it fired this frame (replacing one already there).
// TFirst selects the firing frame: GunReadyFrame, or Gun (whose registry is empty in other frames).
template <class TFirst, class TMarker>
class GunToAmmoRegistrySystem : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override {
        Kestrel::Ecs::World& world = *this->World();
        filter_ = &world.Filter()
                       .template With<TFirst>()
                       .template With<TMarker>()
                       .template With<Ecs::Common::EntityRegistry>()
                       .Build();
        markers_ = &world.GetStash<TMarker>();
        registries_ = &world.GetStash<Ecs::Common::EntityRegistry>();
    }
    void OnUpdate(float) override {
        if (filter_->IsEmpty()) {
            return;
        }
        filter_->ForEach(*markers_, *registries_,
                         [this](Kestrel::Ecs::Entity, TMarker& marker, Ecs::Common::EntityRegistry& registry) {
                             for (std::size_t i = 0; i < registry.Count(); ++i) {
                                 if (registry[i].IsAlive()) {
                                     markers_->Set(registry[i], marker);
                                 }
                             }
                         });
    }

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<TMarker>* markers_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::EntityRegistry>* registries_ = nullptr;
};

class PiercingAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, PiercingAmmo> {};
class BoomerangAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, Boomerang> {};
class OneHitAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, OneHitAmmo> {};
class HitVisualsAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, HitVisuals> {};
class SplashHitAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<Gun, SplashHit> {};
class AreaHitAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, AreaHit> {};
class InjuryAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, InjuryHit> {};
class HitSourceAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, HitSource> {};
class ExplosiveDeathAmmoGunRegistrySystem final
    : public GunToAmmoRegistrySystem<GunReadyFrame, ExplosiveDeathHit> {};
class AmmoDestroyEffectRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, AmmoDestroyEffect> {};
class SingleTargetHitAmmoGunRegistrySystem final
    : public GunToAmmoRegistrySystem<GunReadyFrame, SingleTargetHit> {};
class OverrideDamageAmmoGunRegistrySystem final
    : public GunToAmmoRegistrySystem<GunReadyFrame, OverrideDamageHit> {};

// A lucky gun's ammo strikes lucky hits with the gun's boss share.
class LuckyAmmoGunRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Each ammo of a homing gun homes on its owner's current target; a set override range replaces
// the ammo's range meanwhile.
class HomingAmmoGunRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// One-hit ammo goes in the frame it made damage.
class OneHitAmmoRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A homing ammo stops homing when its target is no longer a valid unit (and then goes, when so set)
// or after its first damage (and then has its range from before the override back).
class HomingAmmoRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Exists, has health, and is neither ignorable, dead nor about to die.
    static bool IsValidTarget(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity target);

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Turns each homing ammo to face its target in the ground plane (at once); standing on the target
// it keeps its facing.
class AmmoHomingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Cleanup: the guns' and the ammo's registries list this frame's products only.
class GunRegistryCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

class AmmoRegistryCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
