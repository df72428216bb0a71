/*
 * Tests whether an entity's health percentage lies in a configured range, and copies itself with
 * the same bounds.
 */
#include "units/stats/HealthCondition.h"

#include "combat/health/HealthComponent.h"

namespace Cobbleton::Units {

bool HealthCondition::IsConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    const auto* health = world.GetStash<Combat::HealthComponent>().TryGet(entity);
    if (health == nullptr || health->maxHealth == 0) {
        return false;
    }
    // Converted to float before dividing, as whole numbers would cut the fraction off: 45 of 60
    // gives 75, not 0.
    const float percentage =
        static_cast<float>(health->currentHealth) / static_cast<float>(health->maxHealth) * 100.0f;
    return static_cast<float>(minHealthPercentage) <= percentage &&
           percentage <= static_cast<float>(maxHealthPercentage);
}

std::shared_ptr<Ecs::Conditions::ICondition> HealthCondition::Clone() const {
    return std::make_shared<HealthCondition>(minHealthPercentage, maxHealthPercentage);
}

}  // namespace Cobbleton::Units
