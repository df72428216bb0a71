#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Counts down the chase after a hit; at 0 or less the enemy chases by its radii again.
class AggressionEffectSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A hit enemy wakes (its state machine unblocked, IsPassive kept), chases for its full chase time
// and takes its attacker as target (through UpdateTarget, so the chasers sets stay true).
class EnemyDamageSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Turns an enemy's target into its agent's commands: follow it when free to move, halt where it
// stands (once) when the state machine blocks movement, stand still without a target.
class EnemyMovementProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    enum class Rule { Follow, Halt };
    void Chase(Kestrel::Ecs::Entity entity, Rule rule);

    Kestrel::Ecs::Filter* process_ = nullptr;
    Kestrel::Ecs::Filter* block_ = nullptr;
    Kestrel::Ecs::Filter* agents_ = nullptr;
};

// Sends moving enemies' agents to their point at their speed; a stopped one to where it stands.
class EnemyMovementDestinationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* move_ = nullptr;
    Kestrel::Ecs::Filter* stop_ = nullptr;
};

}  // namespace Cobbleton::Combat
