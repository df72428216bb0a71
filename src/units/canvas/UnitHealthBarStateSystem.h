#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Units {

// Shows a unit's health bar when it enters battle; hides the player's again once it is out of
// battle with full health, on leaving battle or when regeneration fills it. An enemy's bar is
// never hidden here.
class UnitHealthBarStateSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* entered_ = nullptr;
    Kestrel::Ecs::Filter* exited_ = nullptr;
    Kestrel::Ecs::Filter* regenerated_ = nullptr;
};

}  // namespace Cobbleton::Units
