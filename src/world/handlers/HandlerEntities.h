#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"
#include "world/handlers/Handler.h"
#include "world/handlers/HandlerData.h"
#include "world/records/HandlerState.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}

namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}

namespace Cobbleton::Ecs::Handlers {

// One handler of a template from its data: its actions and condition blueprints, both
// started at once and kept in data order. Fails (InvalidOperationException) when two of its
// conditions are of one tracked kind (they would share one saved record and one tracker), naming
// the owner's model, the handler id and the kind; a failed action or condition fails it too.
Kestrel::Task<Handler> CreateHandlerAsync(std::shared_ptr<Actions::ActionsFactory> actionsFactory,
                                          std::shared_ptr<Conditions::ConditionsFactory> conditionsFactory,
                                          HandlerData data, std::string ownerModelId,
                                          Kestrel::CancellationToken token);

// Every handler of a template, in data order, as CreateHandlerAsync builds each. Fails
// (InvalidOperationException) when two handlers share one id (saved entries are matched by id),
// naming the owner's model and the id.
Kestrel::Task<std::vector<Handler>> CreateHandlersAsync(
    std::shared_ptr<Actions::ActionsFactory> actionsFactory,
    std::shared_ptr<Conditions::ConditionsFactory> conditionsFactory, std::vector<HandlerData> handlers,
    std::string ownerModelId, Kestrel::CancellationToken token);

// Builds the handler entities of one placed object; every owner kind's spawn system calls it once
// the owner has its WorldObjectComponent (whose unique id the conditions get). For each handler, in
// order: its saved entry by id (none: fresh progress); its conditions, over that entry's records;
// a new entity with HandlerComponent, ConditionComponent and ActionComponent (acting on the owner),
// destroyed with the owner; HandlerPerformedFlag when the entry says performed, else IsActive; then
// OnAdd on each condition in order. Sets HandlerOwnerComponent on the owner (template order) and
// returns the handler entities in that order. savedHandlers: the owner record's "handlers" (empty
// when it has none); of two entries with one id, the first counts.
std::vector<Kestrel::Ecs::Entity> CreateHandlerEntities(
    Kestrel::Ecs::World& world, Kestrel::Ecs::Entity owner, std::span<const Handler> handlers,
    std::span<const std::shared_ptr<World::HandlerState>> savedHandlers,
    const Conditions::ConditionsFactory& conditionsFactory);

}  // namespace Cobbleton::Ecs::Handlers
