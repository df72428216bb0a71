#pragma once

#include "platform/ecs/Filter.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// The operator's side of a stay in a turret: agent, animator, invincibility during the jumps,
// ignored as a target, collisions and battle tracking muted; the turret counts as the player's.
class UnitTurretOperatorSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* seated = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
    Kestrel::Ecs::Filter* jumpedOut = nullptr;
};

// The turret carries the operator's health, regeneration and health bar for the stay; each change
// of one side's health reaches the other in the same frame. At the end of the jump out the
// operator takes the turret's death mark (and its killer's hit), and the turret loses both, so a
// next operator is not killed by it.
class UnitTurretHealthSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
    Kestrel::Ecs::Filter* levelled = nullptr;
    Kestrel::Ecs::Filter* hurt = nullptr;
    Kestrel::Ecs::Filter* jumpedOut = nullptr;
};

// The manned turret's battle-state requests reach its operator, and a manned turret in battle
// brings its operator in.
class TurretOperatorBattleStateSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* entering = nullptr;
    Kestrel::Ecs::Filter* fighting = nullptr;
    Kestrel::Ecs::Filter* exiting = nullptr;
};

}  // namespace Cobbleton::Combat
