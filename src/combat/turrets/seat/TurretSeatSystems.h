#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/objects/Ref.h"

#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class IDisposable;
}
namespace Kestrel::Engine {
class Button;
}
namespace Cobbleton::Locker {
class JoystickLocker;
}

namespace Cobbleton::Combat {

// A jump whose timer ran out ends: in while the operator still sits, out while it leaves.
class TurretSeatTimerSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* finished = nullptr;
};

// Starts a preparation when the operator enters the entry zone of a turret that is not broken, and
// stops it when the operator leaves any entry zone.
class TurretSeatTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* free = nullptr;
    Kestrel::Ecs::Filter* preparing = nullptr;
    Kestrel::Ecs::Filter* seats = nullptr;
};

// Counts the preparation down from its first frame; at its end the operator is ready to jump.
class TurretSeatPreparationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* preparing = nullptr;
};

// Starts the jumps in and out.
class TurretSeatSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* ready = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

// Locks the joystick from the start of the player's jump in to the start of its jump out. A hold
// stored before is released before a new one is stored, so none leaks.
class TurretJoystickLockSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Locker::JoystickLocker>>;
    explicit TurretJoystickLockSystem(std::shared_ptr<Locker::JoystickLocker> locker);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void Release();

    std::shared_ptr<Locker::JoystickLocker> locker;
    std::shared_ptr<Kestrel::IDisposable> hold;
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
};

// Ties operator and turret: occupied at the end of the jump in (the operator parented to the seat
// point), the stay timed, free again at the start of the jump out.
class TurretOperatorSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* seated = nullptr;
    Kestrel::Ecs::Filter* occupied = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

// The entry zone and the preparation fill.
class TurretSeatZoneSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* repaired = nullptr;
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* jumpedOut = nullptr;
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* stopped = nullptr;
    Kestrel::Ecs::Filter* preparing = nullptr;
};

// A manned turret about to die puts its operator out.
class TurretOperatorDeathSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* dying = nullptr;
};

// The operator's pose along the jump's curves.
class TurretTransitionAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
    Kestrel::Ecs::Filter* moving = nullptr;
    Kestrel::Ecs::Filter* finished = nullptr;
};

// The operator's firing animation follows the turret's.
class TurretOperatorAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* occupied = nullptr;
};

// The HUD's exit button: wired once, shown from the end of the jump in to the start of the jump out.
class TurretOperatorViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // The button's click: every seated operator not leaving yet leaves.
    void GetOut();

private:
    std::vector<std::pair<Kestrel::Engine::Ref<Kestrel::Engine::Button>, Kestrel::EventSubscription>> clicks;
    Kestrel::Ecs::Filter* panels = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* inTurret = nullptr;
    Kestrel::Ecs::Filter* seatedOut = nullptr;
    Kestrel::Ecs::Filter* seated = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

}  // namespace Cobbleton::Combat
