#pragma once

#include <memory>

#include "platform/ecs/World.h"
#include "world/conditions/BaseCondition.h"

namespace Cobbleton::Units {

// Met while the unit's health is within [minHealthPercentage, maxHealthPercentage] percent of its
// maximum, both ends included. A unit with a maximum of 0 (or without health) never meets it.
class HealthCondition : public Ecs::Conditions::BaseCondition {
public:
    HealthCondition() = default;
    HealthCondition(int minPercentage, int maxPercentage)
        : minHealthPercentage(minPercentage), maxHealthPercentage(maxPercentage) {}

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

    int minHealthPercentage = 0;
    int maxHealthPercentage = 100;

protected:
    bool IsConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

}  // namespace Cobbleton::Units
