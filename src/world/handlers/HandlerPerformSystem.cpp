/*
 * Runs the actions of each eligible handler and then sets HandlerPerformedFlag, which keeps it
 * from running again. OnAwake fetches the filter and stashes that OnUpdate depends on; the dirty
 * mark set at the end starts the saving of the new progress.
 */
#include "world/handlers/HandlerPerformSystem.h"

#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Handlers {

void HandlerPerformSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    handlerFilter = &world.Filter().With<HandlerComponent>().Without<HandlerPerformedFlag>().Build();
    handlerStash = &world.GetStash<HandlerComponent>();
    actionStash = &world.GetStash<Actions::ActionComponent>();
    metStash = &world.GetStash<Conditions::ConditionsMetFlag>();
    conditionStash = &world.GetStash<Conditions::ConditionComponent>();
    activeStash = &world.GetStash<Common::Activation::IsActive>();
    performedStash = &world.GetStash<HandlerPerformedFlag>();
}

void HandlerPerformSystem::OnUpdate(float) {
    if (handlerFilter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    handlerFilter->ForEachHolding(*handlerStash, [&](Kestrel::Ecs::Entity entity, HandlerComponent& handler) {
        // The owner's IsActive decides; the handler entity's own is not looked at.
        if (!activeStash->Has(handler.target)) {
            return;
        }
        // CreateHandlerEntities adds a ConditionComponent even for an empty condition list, so
        // such a handler waits for ConditionsMetFlag too.
        if (conditionStash->Has(entity) && !metStash->Has(entity)) {
            return;
        }
        // A restored or already performed handler never runs again, even if an action of another
        // handler reached it in this loop.
        if (performedStash->Has(entity)) {
            return;
        }
        if (Actions::ActionComponent* component = actionStash->TryGet(entity)) {
            const Kestrel::Ecs::Entity target = component->target;
            for (const auto& action : component->actions) {
                action->DoAction(world, target);
            }
        }
        // Reached only after every action has returned; if one throws, neither mark is set.
        performedStash->TryAdd(entity);
        Extensions::SetDirty(entity);
    });
}

}  // namespace Cobbleton::Ecs::Handlers
