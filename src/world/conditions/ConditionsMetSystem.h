#pragma once

#include "world/conditions/ConditionComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {

// Evaluates every condition of every entity with conditions (performed handlers too) and keeps its
// ConditionsMetFlag; ConditionsUpdatedFrame marks the frames where that state flips. An empty list
// is met. The last system of the stage's condition block.
class ConditionsMetSystem final : public Systems::SimpleUpdateSystem<ConditionComponent> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, ConditionComponent& component, float deltaTime) override;

private:
    Kestrel::Ecs::Stash<ConditionsMetFlag>* metStash = nullptr;
    Kestrel::Ecs::Stash<ConditionsUpdatedFrame>* updatedStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Conditions
