#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Around each unit the player controls: its target is the nearest hostile unit within its attack
// reach; the hostile units in its detector take it as target within their aggression radius and
// drop it beyond their interest radius.
class TargetAssignSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdatePlayerTargetForEnemies(Kestrel::Ecs::Entity enemy, Kestrel::Ecs::Entity player, float distance,
                                      float bounds);

    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Turns units with LookAtTargetFlag toward their live target, smoothly or at once; a target that
// is gone ends the request.
class TargetingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
