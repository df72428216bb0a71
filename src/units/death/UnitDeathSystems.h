#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/AnimationCurve.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {

class PlayerUnitDisposer;
class UnitSettings;

// Freezes a unit with a death request: no movement, attack or thinking, no target, no canvas,
// no collisions. The request stays for the kind's own death systems.
class UnitDeathSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Sinks a decaying corpse along the settings' height curve and marks it for destruction once
// the corpse time has passed.
class UnitDecaySystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<UnitSettings>>;
    explicit UnitDecaySystem(std::shared_ptr<UnitSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    float timeBeforeRemoveCorpse_ = 0;
    Kestrel::Engine::AnimationCurve displacementY_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Takes apart the units marked for destruction: their equipment, target, scene objects and
// pinned canvas (unpinned in the next frame), then the entity.
class UnitDestroySystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PlayerUnitDisposer>>;
    explicit UnitDestroySystem(std::shared_ptr<PlayerUnitDisposer> disposer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<PlayerUnitDisposer> disposer_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
