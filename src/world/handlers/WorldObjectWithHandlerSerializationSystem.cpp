/*
 * Saves a dirty owner, together with the progress of its handlers, into the stage state
 * repository. Process gathers the handler records through LookupConditionsState, which has
 * WriteHandler build each one, then updates or creates the owner's record through the virtual
 * calls that the typed writer supplies. Construct must have provided the repository and stage
 * provider, and OnAwake the stashes, before an owner is processed.
 */
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "world/conditions/ICondition.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Handlers::Detail {

void WorldObjectWithHandlerWriter::Construct(std::shared_ptr<Stages::IStageStateRepository> repository,
                                             std::shared_ptr<Stages::CurrentStageProvider> provider) {
    stageStateRepository = std::move(repository);
    stageProvider = std::move(provider);
}

void WorldObjectWithHandlerWriter::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    // Needed only for owners without a HandlerOwnerComponent. Performed handlers are not excluded,
    // because their state has to be saved as well.
    handlersFilter = &world.Filter().With<HandlerComponent>().With<Conditions::ConditionComponent>().Build();
    handlerStash = &world.GetStash<HandlerComponent>();
    performedStash = &world.GetStash<HandlerPerformedFlag>();
    conditionStash = &world.GetStash<Conditions::ConditionComponent>();
    ownerStash = &world.GetStash<HandlerOwnerComponent>();
}

std::string WorldObjectWithHandlerWriter::GetStageId() {
    // When the provider has no id, the result is an empty string rather than an exception.
    return stageProvider->Id().value_or(std::string());
}

std::shared_ptr<World::HandlerState> WorldObjectWithHandlerWriter::WriteHandler(
    Kestrel::Ecs::Entity entity, const HandlerComponent& handler, Conditions::ConditionComponent& component) {
    // A new HandlerState is built on each call; the one saved earlier is not edited.
    auto state = std::make_shared<World::HandlerState>();
    state->id = handler.id;
    state->isPerformed = performedStash->Has(entity);
    for (const auto& condition : component.conditions) {
        auto* tracked = dynamic_cast<Conditions::IConditionWithTracker*>(condition.get());
        // Other conditions leave no entry, so the saved list can be shorter than the component's:
        // of three conditions with only the second tracked and persistent, one record is written.
        if (tracked != nullptr && tracked->IsPersistent()) {
            state->conditions.push_back(tracked->GetCurrentState(entity));
        }
    }
    return state;
}

std::vector<std::shared_ptr<World::HandlerState>> WorldObjectWithHandlerWriter::LookupConditionsState(
    Kestrel::Ecs::Entity owner) {
    std::vector<std::shared_ptr<World::HandlerState>> handlers;
    // The owner's own list (every owner made by CreateHandlerEntities has one) saves walking every
    // handler of the stage for each dirty owner; without it, the walk finds them.
    if (const HandlerOwnerComponent* owned = ownerStash->TryGet(owner)) {
        for (const Kestrel::Ecs::Entity entity : owned->handlers) {
            HandlerComponent* handler = handlerStash->TryGet(entity);
            Conditions::ConditionComponent* component = conditionStash->TryGet(entity);
            // An entity that lacks either component or names another owner is skipped, so the list
            // is not taken at its word.
            if (handler != nullptr && component != nullptr && handler->target == owner) {
                handlers.push_back(WriteHandler(entity, *handler, *component));
            }
        }
        // Returns even when nothing was collected: an owner with an empty list does not fall
        // through to the walk.
        return handlers;
    }
    handlersFilter->ForEachHolding(*handlerStash, *conditionStash,
                                   [&](Kestrel::Ecs::Entity entity, HandlerComponent& handler,
                                       Conditions::ConditionComponent& component) {
                                       if (handler.target == owner) {
                                           handlers.push_back(WriteHandler(entity, handler, component));
                                       }
                                   });
    return handlers;
}

void WorldObjectWithHandlerWriter::Process(Kestrel::Ecs::Entity owner,
                                           Stages::WorldObjectComponent& worldObject, Database::IsDirtyFlag&,
                                           float) {
    // A failure here would repeat every frame while the mark stays, so it is logged and the mark
    // dropped: the owner is written again when it next changes.
    try {
        const std::string stageId = GetStageId();
        // The ids are copied, so they stay valid whatever the virtual calls below do to the
        // owner's components.
        const std::string modelId = worldObject.modelId;
        const std::string uniqueId = worldObject.uniqueId;
        // Collected before the record is touched, so a throw here leaves the saved record as it
        // was.
        std::vector<std::shared_ptr<World::HandlerState>> handlers = LookupConditionsState(owner);
        std::shared_ptr<World::WorldObjectState> existing;
        // An entry that is found but null counts as missing and leads to a new record.
        if (stageStateRepository->TryGetObjectState(stageId, modelId, uniqueId, existing) && existing) {
            if (IsOwnRecord(*existing)) {
                // The cast relies on IsOwnRecord: the typed writer tests for TState, which derives
                // from WorldObjectWithHandlerState.
                auto& record = static_cast<World::WorldObjectWithHandlerState&>(*existing);
                UpdateRecord(owner, record);
                // Assigned after UpdateRecord, so whatever the owner kind may have put in this
                // list is replaced.
                record.handlers = std::move(handlers);
            } else if (loggedClashes.emplace(stageId, uniqueId).second) {
                Kestrel::Engine::Debug::LogError(
                    fmt::format("Stage \"{}\": the record under the unique id \"{}\" is a {} (\"{}\"), not a "
                                "{}; it is left as it is",
                                stageId, uniqueId, Kestrel::ShortTypeName(typeid(*existing)), existing->type,
                                RecordClassName()));
            }
        } else {
            std::shared_ptr<World::WorldObjectWithHandlerState> record =
                CreateRecord(owner, modelId, uniqueId);
            // Filled in before the record is moved into the repository, which thus receives it
            // complete.
            record->handlers = std::move(handlers);
            stageStateRepository->AddObjectState(stageId, std::move(record));
        }
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogException(error);
    }
    // Stands outside the try, so the mark goes after a write, a clash or a caught exception alike.
    Extensions::RemoveDirty(owner);
}

}  // namespace Cobbleton::Ecs::Handlers::Detail
