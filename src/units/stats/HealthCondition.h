#pragma once

#include <memory>

#include "platform/ecs/World.h"

namespace Cobbleton::Units {

// Met while the unit's health is within [minHealthPercentage, maxHealthPercentage] percent of its
// maximum, both ends included. A unit with a maximum of 0 (or without health) never meets it.
class HealthCondition {
public:
    HealthCondition() = default;
    HealthCondition(int minPercentage, int maxPercentage)
        : minHealthPercentage(minPercentage), maxHealthPercentage(maxPercentage) {}
    virtual ~HealthCondition() = default;

    virtual bool IsConditionMet(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) const;
    virtual std::shared_ptr<HealthCondition> Clone() const;

    int minHealthPercentage = 0;
    int maxHealthPercentage = 100;
};

}  // namespace Cobbleton::Units
