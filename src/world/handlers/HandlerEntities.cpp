/*
 * Turns handler data into Handler values while a template loads, then those values into entities
 * when an object spawns. CreateHandlersAsync refuses repeated ids, then starts one
 * CreateHandlerAsync per record, which loads actions and blueprints together and has
 * CheckTrackedKinds inspect the result. CreateHandlerEntities later joins the values with saved
 * entries by id, so the uniqueness enforced at load keeps one entry from serving two handlers of
 * an owner.
 */
#include "world/handlers/HandlerEntities.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>
#include <typeindex>

#include "core/assets/DataAsset.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Ecs::Handlers {

namespace {

// Falls back to the C++ class name when the data has no type text, so the error can still name a
// kind.
std::string KindName(const Conditions::IConditionData& data) {
    return data.type.empty() ? Kestrel::ShortTypeName(typeid(data)) : data.type;
}

// Two conditions of one tracked kind would share one saved record and one tracker, so one would
// answer for the other: such data is refused when the template loads.
void CheckTrackedKinds(
    const HandlerData& data,
    const std::vector<std::shared_ptr<Conditions::IConditionSpecification>>& blueprints,
    const std::string& ownerModelId) {
    // The probes below exist only to reveal their tracker type, so they get an empty unique id and
    // no saved states, and OnAdd is not called on them.
    const Conditions::SimpleConditionStateProvider noStates;
    std::vector<std::type_index> trackers;
    for (std::size_t i = 0; i < blueprints.size(); ++i) {
        const std::shared_ptr<Conditions::ICondition> probe =
            blueprints[i]->Create(std::string(), noStates);
        const auto* tracked = dynamic_cast<const Conditions::IConditionWithTracker*>(probe.get());
        // Untracked conditions may repeat freely within a handler.
        if (tracked == nullptr) {
            continue;
        }
        // Tracker types are compared, not data types. With trackers X, none, X the loop records X
        // at i = 0, skips i = 1 and throws at i = 2.
        const std::type_index tracker = tracked->TrackerType();
        if (std::find(trackers.begin(), trackers.end(), tracker) != trackers.end()) {
            // The kind is read from data.conditions at the blueprint's index, so the factory's
            // list must match the data one to one and in order.
            throw Kestrel::InvalidOperationException(
                fmt::format("The handler \"{}\" of \"{}\" has two conditions of the tracked kind {}: "
                            "only one per handler is supported",
                            data.id, ownerModelId, KindName(*data.conditions[i])));
        }
        trackers.push_back(tracker);
    }
}

}  // namespace

Kestrel::Task<Handler> CreateHandlerAsync(std::shared_ptr<Actions::ActionsFactory> actionsFactory,
                                          std::shared_ptr<Conditions::ConditionsFactory> conditionsFactory,
                                          HandlerData data, std::string ownerModelId,
                                          Kestrel::CancellationToken token) {
    // Both tasks are made before the wait so that they overlap. The data was taken by value and
    // lives in the coroutine frame until both are done.
    auto actionsTask = actionsFactory->CreateAsync(data.actions, token);
    auto conditionsTask = conditionsFactory->CreateSpecificationAsync(data.conditions, token);
    auto both = Kestrel::WhenAll(std::move(actionsTask), std::move(conditionsTask));
    auto results = co_await both;
    auto& blueprints = std::get<1>(results);
    // Has to come before the return, which moves the blueprints away.
    CheckTrackedKinds(data, blueprints, ownerModelId);
    co_return Handler{data.id, std::move(std::get<0>(results)), std::move(blueprints)};
}

Kestrel::Task<std::vector<Handler>> CreateHandlersAsync(
    std::shared_ptr<Actions::ActionsFactory> actionsFactory,
    std::shared_ptr<Conditions::ConditionsFactory> conditionsFactory, std::vector<HandlerData> handlers,
    std::string ownerModelId, Kestrel::CancellationToken token) {
    // Not a coroutine until the ids are checked: repeated ids fail before anything loads.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Compares each id with the earlier ones only: ids a, b, a fail at i = 2, j = 0.
        for (std::size_t j = 0; j < i; ++j) {
            if (handlers[j].id == handlers[i].id) {
                // The error travels in the returned task instead of being thrown from the call, so
                // callers meet it where they meet loading failures.
                return Kestrel::Task<std::vector<Handler>>::FromException(
                    std::make_exception_ptr(Kestrel::InvalidOperationException(fmt::format(
                        "\"{}\" has two handlers with the id \"{}\": saved progress is matched by id",
                        ownerModelId, handlers[i].id))));
            }
        }
    }
    std::vector<Kestrel::Task<Handler>> tasks;
    tasks.reserve(handlers.size());
    // Each record is moved into its task, so the handlers list must not be read after this loop.
    for (HandlerData& data : handlers) {
        tasks.push_back(
            CreateHandlerAsync(actionsFactory, conditionsFactory, std::move(data), ownerModelId, token));
    }
    return Kestrel::WhenAll(std::move(tasks));
}

std::vector<Kestrel::Ecs::Entity> CreateHandlerEntities(
    Kestrel::Ecs::World& world, Kestrel::Ecs::Entity owner, std::span<const Handler> handlers,
    std::span<const std::shared_ptr<World::HandlerState>> savedHandlers,
    const Conditions::ConditionsFactory& conditionsFactory) {
    // A copy, so it does not depend on the owner's component staying in place while entities and
    // components are added below.
    const std::string uniqueId = world.GetStash<Stages::WorldObjectComponent>().Get(owner).uniqueId;
    auto& handlerStash = world.GetStash<HandlerComponent>();
    auto& conditionStash = world.GetStash<Conditions::ConditionComponent>();
    auto& actionStash = world.GetStash<Actions::ActionComponent>();
    auto& performedStash = world.GetStash<HandlerPerformedFlag>();
    auto& activeStash = world.GetStash<Common::Activation::IsActive>();

    std::vector<Kestrel::Ecs::Entity> entities;
    entities.reserve(handlers.size());
    for (const Handler& handler : handlers) {
        // Null entries are passed over, and the search stops at the first match.
        const auto saved =
            std::find_if(savedHandlers.begin(), savedHandlers.end(),
                         [&handler](const auto& state) { return state && state->id == handler.id; });
        // Stays empty when no entry matched, so the conditions start without saved states.
        Conditions::SimpleConditionStateProvider provider;
        if (saved != savedHandlers.end()) {
            provider.conditionStates = (*saved)->conditions;
        }
        // Made before the entity: if this throws, the current handler leaves no half-built entity
        // behind. Entities from earlier passes are already tied to the owner by DestroyWith.
        std::vector<std::shared_ptr<Conditions::ICondition>> conditions =
            conditionsFactory.CreateCondition(uniqueId, handler.conditions, provider);

        const Kestrel::Ecs::Entity entity = world.CreateEntity();
        handlerStash.Set(entity, HandlerComponent{handler.id, owner});
        // The component receives copies of the shared pointers, so the OnAdd calls below reach the
        // very objects it holds.
        conditionStash.Set(entity, Conditions::ConditionComponent{conditions});
        actionStash.Set(entity, Actions::ActionComponent{handler.actions, owner});
        Extensions::DestroyWith(entity, owner);
        // Exactly one of the two marks is added here. A performed handler still gets its
        // conditions and actions, so its record can be written again in full.
        if (saved != savedHandlers.end() && (*saved)->isPerformed) {
            performedStash.TryAdd(entity);
        } else {
            activeStash.TryAdd(entity);
        }
        // Runs once the entity has all its components, so OnAdd may look them up. Conditions of a
        // performed handler get the call too.
        for (const auto& condition : conditions) {
            condition->OnAdd(world, entity);
        }
        entities.push_back(entity);
    }
    // Set after the loop, so the owner does not yet carry this list during OnAdd. An owner without
    // handlers gets an empty list.
    world.GetStash<HandlerOwnerComponent>().Set(owner, HandlerOwnerComponent{entities});
    return entities;
}

}  // namespace Cobbleton::Ecs::Handlers
