#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Combat {

// The throw: a boomerang wearer's guns that fire this frame become boomerangs, and the weapon it
// shows hides. A thrower without wearables throws an ordinary projectile.
class BoomerangSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* wearers_ = nullptr;
    Kestrel::Ecs::Filter* guns_ = nullptr;
};

// The way back: first the return timers (the weapon reappears returnDelayAfterHit after the end,
// the catch-back clip runs returnClipDuration), then every boomerang ammo that ended this frame
// plays its owner's hit effect where it is and starts the return. A missing effect is logged once
// per owner and key and the return starts all the same; an owner gone or without its boomerang is
// skipped.
class BoomerangReturnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr const char* MissingEffectMessage = "На сущности {0} не настроен эффект с ID {1}";

    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    explicit BoomerangReturnSystem(std::shared_ptr<Fx::IVFXPlayer> vfx);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void ReturnWeaponWithDelay(float deltaTime);

    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::Ecs::Filter* returning_ = nullptr;
    Kestrel::Ecs::Filter* ended_ = nullptr;
    std::set<std::pair<std::uint64_t, std::string>> reported_;
};

// Shows or hides the scene object of what the unit wears in its weapon slot, when there is one.
void SetWeaponWearableActive(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, bool active);

}  // namespace Cobbleton::Combat
