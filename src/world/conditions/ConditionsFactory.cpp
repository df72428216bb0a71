/*
 * Passes creation on to the data and blueprint objects, adding only the shared instantiator and
 * the handling of lists. Data goes through CreateSpecificationAsync first; the blueprints its
 * tasks yield are then given to CreateCondition. The factory changes no state of its own, so one
 * set of blueprints can serve many calls.
 */
#include "world/conditions/ConditionsFactory.h"

#include "platform/async/WhenAll.h"

namespace Cobbleton::Ecs::Conditions {

ConditionsFactory::ConditionsFactory(std::shared_ptr<Kestrel::Di::Instantiator> objectInstantiator)
    : instantiator(std::move(objectInstantiator)) {}

// The data must not be null, as it is called directly.
Kestrel::Task<std::shared_ptr<IConditionSpecification>> ConditionsFactory::CreateSpecificationAsync(
    std::shared_ptr<IConditionData> data, Kestrel::CancellationToken token) const {
    // Not a coroutine: the data's own task is the result, and the data object outlives it in the
    // caller's template data.
    return data->CreateAsync(instantiator, std::move(token));
}

Kestrel::Task<std::vector<std::shared_ptr<IConditionSpecification>>>
ConditionsFactory::CreateSpecificationAsync(std::vector<std::shared_ptr<IConditionData>> conditions,
                                            Kestrel::CancellationToken token) const {
    std::vector<Kestrel::Task<std::shared_ptr<IConditionSpecification>>> tasks;
    tasks.reserve(conditions.size());
    for (const auto& data : conditions) {
        // The token is copied, not moved, because each item needs it; one cancellation request
        // therefore reaches every task.
        tasks.push_back(CreateSpecificationAsync(data, token));
    }
    return Kestrel::WhenAll(std::move(tasks));
}

std::shared_ptr<ICondition> ConditionsFactory::CreateCondition(
    const std::string& uniqueId, const IConditionSpecification& blueprint,
    const IConditionStateProvider& provider) const {
    return blueprint.Create(uniqueId, provider);
}

std::vector<std::shared_ptr<ICondition>> ConditionsFactory::CreateCondition(
    const std::string& uniqueId, std::span<const std::shared_ptr<IConditionSpecification>> blueprints,
    const IConditionStateProvider& provider) const {
    std::vector<std::shared_ptr<ICondition>> conditions;
    conditions.reserve(blueprints.size());
    for (const auto& blueprint : blueprints) {
        // Each blueprint must be non-null. All conditions of the list get the same uniqueId and
        // provider.
        conditions.push_back(CreateCondition(uniqueId, *blueprint, provider));
    }
    return conditions;
}

}  // namespace Cobbleton::Ecs::Conditions
