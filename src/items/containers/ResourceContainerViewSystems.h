#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Items {

struct ResourceContainerAnimator;

// Late, right after the lock: the locked look follows the lock flag (materials are set only on a
// change), and the countdown bar shows from the respawn's start to its end, filling as it counts.
class ResourceContainerViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* respawning = nullptr;
    Kestrel::Ecs::Filter* finished = nullptr;
};

// Late, first of the container systems: plays each respawn and step change through the animator
// or the tween animator (a restored step at once, without effect), plays the step-change effect
// and keeps the collider off while the container is consumed. An animation type other than
// Default and Tween is an argument-out-of-range error.
class ResourceContainerAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    ResourceContainerAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    static void Respawn(const ResourceContainerAnimator& animator);
    static void ChangeLevel(const ResourceContainerAnimator& animator, int level, bool forced);

private:
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    Kestrel::CancellationToken stageToken;
    Kestrel::Ecs::Filter* finished = nullptr;
    Kestrel::Ecs::Filter* changed = nullptr;
};

}  // namespace Cobbleton::Items
