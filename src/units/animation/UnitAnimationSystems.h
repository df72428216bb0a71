#pragma once

#include <memory>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Units {

// Scales the locomotion clips of a unit to its movement speed when it is created and whenever its
// stats change.
class UnitAnimationsSyncSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* created_ = nullptr;
    Kestrel::Ecs::Filter* updated_ = nullptr;
};

// Starts a unit's attack animation at the attack's speed, with its cast effect (the lucky one for a
// lucky attack). Nothing starts an attack until combat does.
class UnitAttackAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    UnitAttackAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::CancellationToken stageToken_;
    // A unit's effects share one token that fires with the stage's or the unit's; a source goes
    // once cancelled.
    struct EffectToken {
        Kestrel::Ecs::Entity unit;
        Kestrel::CancellationTokenSource source;
    };
    std::vector<EffectToken> effectTokens_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
