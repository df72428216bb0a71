#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Raises battle requests from targets: a live target enters; no target and no chasers leaves.
class BattleStateTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* idle_ = nullptr;
    Kestrel::Ecs::Filter* inBattle_ = nullptr;
};

// Turns the requests into the state flag and the one-frame entry and exit events.
class BattleStateSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* enter_ = nullptr;
    Kestrel::Ecs::Filter* exit_ = nullptr;
};

// The player's units enter battle when they take damage (applied the next frame).
class PlayerBattleStateTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
