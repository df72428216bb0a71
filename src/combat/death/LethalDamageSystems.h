#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Turns lethal damage into the damaged unit's death request; the first lethal damage wins.
class LethalDamageSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A lethal damage from an explosive-death hit marks its dying unit for an explosion.
class ExplosiveDeathHitSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Keeps an explosion only for a unit whose explosive-death keys hold the killing source id.
class ExplosiveDeathSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* defuse_ = nullptr;
    Kestrel::Ecs::Filter* keyed_ = nullptr;
};

}  // namespace Cobbleton::Combat
