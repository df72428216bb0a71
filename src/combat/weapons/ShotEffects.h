#pragma once

#include <memory>
#include <vector>

#include "fx/PointedVFX.h"
#include "platform/base/CollectionPool.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Combat {

// On a gun, copied to its ammo: the effect played where the ammo goes (only when it struck no one
// that frame, unless playVFXOnHit).
struct AmmoDestroyEffect {
    bool playVFXOnHit = false;
    std::shared_ptr<Kestrel::Engine::GameObject> vfx;
};

// On a gun: effects that replace, by id, the hit effect its ammo shows.
struct AmmoOverrideEffects {
    Kestrel::PooledVector<Fx::PointedVFX> overrideEffects;
};

// Gives every ammo a gun fired this frame its own effects: the owner's, with the gun's overrides.
class AmmoOverrideEffectsRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The muzzle flash of every gun that fired this frame with its owner's effects ("lucky_muzzle" for
// a lucky gun), at the shoot point, facing the shot. No such effect, no flash.
class ShootingAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    explicit ShootingAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Swaps a new ammo's hit effect for its override of the same id, once. An id missing from the
// overrides throws ArgumentOutOfRangeException.
class AmmoOverrideEffectsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Plays the destroy effect of ammo removed this frame where it is.
class AmmoDestroyEffectSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    explicit AmmoDestroyEffectSystem(std::shared_ptr<Fx::IVFXPlayer> vfx);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
