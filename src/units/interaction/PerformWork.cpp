/*
 * Answers whether a performer could work a target right now, by a chain of early exits that
 * changes nothing in the world.
 */
#include "units/interaction/PerformWork.h"

#include "items/components/ToolStateComponent.h"
#include "platform/ecs/World.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Units {

bool QualifiesForWork(Kestrel::Ecs::World& world, const PerformComponent& perform, Kestrel::Ecs::Entity target) {
    // Liveness is tested before the stash lookups, so components are only looked up on a living
    // entity.
    if (target.IsNull() || !world.IsAlive(target) ||
        !world.GetStash<Ecs::Common::Activation::IsActive>().Has(target)) {
        return false;
    }
    const InteractableComponent* interactable = world.GetStash<InteractableComponent>().TryGet(target);
    if (interactable == nullptr || !interactable->canInteractWith) {
        return false;
    }
    const Kestrel::Ecs::Entity tool = perform.GetTool(interactable->requiredTool);
    if (tool.IsNull() || !world.IsAlive(tool)) {
        return false;
    }
    const Items::ToolStateComponent* state = world.GetStash<Items::ToolStateComponent>().TryGet(tool);
    // The minimum itself suffices: with toolLevel 2, a tool at level 2 passes and one at level 1
    // fails.
    return state != nullptr && state->level >= interactable->toolLevel;
}

}  // namespace Cobbleton::Units
