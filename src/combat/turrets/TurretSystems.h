#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/engine/math/Vector3.h"
#include "platform/tween/Tweener.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Stages {
class IStageStateRepository;
class CurrentStageProvider;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Combat {

// A paid reload starts on a turret out of ammo: the zone's storage and steps are cleared, it asks
// for the reload price, and the player's storage views refresh.
class TurretStartPriceReloadSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* turrets = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

// A repaired turret becomes a unit of the player's side: attack, target, team, a modification
// storage and its modifications added this frame.
class TurretRepairingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* completed = nullptr;
    Kestrel::Ecs::Filter* sides = nullptr;
};

// The reload price is complete (requested the frame before): the clip may load.
class TurretCompletePriceReloadSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* requests = nullptr;
};

// The time reload: starts once the turret is out of ammo and no other reload holds it, counts from
// its first frame, and asks for the clip when the time has passed.
class TurretTimeReloadSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* starting = nullptr;
    Kestrel::Ecs::Filter* counting = nullptr;
};

// The clip: reloads on request, counts this frame's shots, and on empty refills the counter at
// once and marks the turret out of ammo.
class TurretClipSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* reloading = nullptr;
    Kestrel::Ecs::Filter* shooting = nullptr;
    Kestrel::Ecs::Filter* loaded = nullptr;
};

// An empty clip puts the operator out.
class TurretOutOfAmmoGetOutSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* emptied = nullptr;
};

// A payment zone whose storage changed: a complete price repairs a locked turret or requests a
// reload of a repaired one; every change marks the turret dirty.
class TurretInputSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* zones = nullptr;
};

// Pulses the HUD's exit button while the player sits in a turret without firing. A late system,
// bound among the update systems so that it runs first of the late phase.
class TurretExitButtonViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* jumpedIn = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
    Kestrel::Ecs::Filter* firing = nullptr;
    Kestrel::Tween::Tweener<Kestrel::Engine::Vector3> tween;
};

// Logs the damage a manned turret takes.
class TurretDamageSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<App::ILogger>>;
    explicit TurretDamageSystem(std::shared_ptr<App::ILogger> logger);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<App::ILogger> logger;
    Kestrel::Ecs::Filter* manned = nullptr;
    Kestrel::Ecs::Filter* damages = nullptr;
};

// The firing animation and particles run exactly while the turret may attack.
class TurretAttackAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* allowed = nullptr;
    Kestrel::Ecs::Filter* blocked = nullptr;
};

// The time-reload bar: shown at the start, hidden at the end, filled to the remaining share.
class TurretTimeReloadViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
};

// The repair effect when paid, and the switch of looks with the construction animation when done.
class TurretRepairingViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Fx::IVFXPlayer>>;
    explicit TurretRepairingViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    Kestrel::Ecs::Filter* unlocked = nullptr;
    Kestrel::Ecs::Filter* constructed = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Shows the payment zone when a paid reload starts, hides it when a price completes.
class TurretInputZoneViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* reloadStarted = nullptr;
    Kestrel::Ecs::Filter* filled = nullptr;
};

// Writes the "turretBuilding" record of every dirty turret. While a reload is under way the
// record holds 0 shots, so the reload and its payment survive a restart. A record of another
// class under the turret's ids is logged once and left.
class TurretSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    TurretSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                              std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
    std::set<std::pair<std::string, std::string>> loggedClashes;
};

class TurretTimeReloadCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* passed = nullptr;
};

class TurretPriceReloadCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* paid = nullptr;
};

}  // namespace Cobbleton::Combat
