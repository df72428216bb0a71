#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class IBattleLogger;
}

namespace Cobbleton::Combat {

// Gives health back over time at the idle or battle rate, never beyond the maximum. Without a
// battle logger the runs go unlogged.
class HealthRegenerationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::IBattleLogger>>;
    explicit HealthRegenerationSystem(std::shared_ptr<App::IBattleLogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<App::IBattleLogger> logger_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// While the player team entity has TemporaryInvincibility every unit the player controls is
// invincible; when its time runs out the flags go and the component (with its reload hold) too.
class PlayerTemporaryInvincibilitySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* owners_ = nullptr;
    Kestrel::Ecs::Filter* uncovered_ = nullptr;
    Kestrel::Ecs::Filter* controlled_ = nullptr;
};

}  // namespace Cobbleton::Combat
