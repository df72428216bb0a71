#pragma once

#include <memory>

#include "combat/weapons/AmmoPool.h"
#include "combat/weapons/GunComponents.h"
#include "platform/ecs/World.h"
#include "world/common/EntityRegistry.h"
#include "world/systems/SimpleFixedUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Whether the gun's owner still exists (dead or alive): a gun can only aim and strike through it.
bool GunOwnerExists(const Gun& gun);

// A one-shot gun fires in the frame it is made and goes at cleanup.
class OneShotSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A burst: `remainCount` volleys `interval` apart, the first at once; gone after the last. A burst
// whose owner no longer exists goes without a volley.
class RapidFireSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A delayed gun fires once its timer reaches the delay; at most one fires per frame, and the guns
// after it wait that frame. One whose owner no longer exists goes without a volley.
class DelayedShotSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The projectiles of this volley: the buckshot count, else 1.
class ShotsLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Loads `shots` shots along the shoot direction. Their range is the distance from the muzzle to
// the gun's range circle around the owner; the gun keeps its own range, so every volley of a burst
// ends on the same circle.
class StraightShotClipSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Loads a fan of `shots` over `angle` degrees, from -angle/2 in equal steps, each shot with its
// own measured range; fewer than two shots load as the straight clip does.
class UniformSpreadShotClipSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A lucky gun's loaded shots fly its lucky template.
class LuckyGunClipSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Every loaded shot becomes an ammo entity (its object, a hit request of the owner, a sweeping
// sphere detector), listed in the gun's registry; then the clip is emptied and the gun marked
// fired. The objects come from the system's ammo pool and go back to it when their entity goes.
// When the systems go, every ammo's object goes with them, the pooled ones too.
class ShootingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // The ammo entity of one shot (also for callers that fire outside a gun). With a pool, its
    // object is taken from the pool and returned when the entity goes; without, it is a new
    // instance, destroyed with the entity.
    static Kestrel::Ecs::Entity CreateAmmo(Kestrel::Ecs::World& world, const GunClip::Shot& shot,
                                           Kestrel::Ecs::Entity owner,
                                           const std::shared_ptr<AmmoPool>& pool = nullptr);

    const AmmoPool& Pool() const { return *pool_; }

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Filter* ammo_ = nullptr;
    std::shared_ptr<AmmoPool> pool_ = std::make_shared<AmmoPool>();
};

// Fixed step: ammo flies along its facing and goes once its ground distance from where it was
// spawned reaches its range (never beyond 100).
class AmmoFlightSystem final : public Ecs::Systems::SimpleFixedUpdateSystem<> {
public:
    static constexpr float MaxFlightRange = 100;

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
