#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Instantiator.h"
#include "world/conditions/ICondition.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/conditions/IConditionStateProvider.h"

namespace Cobbleton::Ecs::Conditions {

// Turns condition data into blueprints (once per template) and blueprints into live
// conditions (once per placed object). It keeps no list of kinds: each data class builds its own.
class ConditionsFactory {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>>;

    explicit ConditionsFactory(std::shared_ptr<Kestrel::Di::Instantiator> instantiator);

    // The data's blueprint.
    Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateSpecificationAsync(
        std::shared_ptr<IConditionData> data, Kestrel::CancellationToken token) const;
    // Starts every item at once and gives the blueprints in input order; the first failure
    // fails the whole list.
    Kestrel::Task<std::vector<std::shared_ptr<IConditionSpecification>>> CreateSpecificationAsync(
        std::vector<std::shared_ptr<IConditionData>> conditions, Kestrel::CancellationToken token) const;

    // uniqueId: the owning placed object's unique id.
    std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId,
                                                const IConditionSpecification& blueprint,
                                                const IConditionStateProvider& provider) const;
    // Element i is the condition of blueprint i.
    std::vector<std::shared_ptr<ICondition>> CreateCondition(
        const std::string& uniqueId, std::span<const std::shared_ptr<IConditionSpecification>> blueprints,
        const IConditionStateProvider& provider) const;

private:
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
};

}  // namespace Cobbleton::Ecs::Conditions
