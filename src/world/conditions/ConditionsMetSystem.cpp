/*
 * Folds an entity's conditions into one flag and reports only the changes of that flag. The flag
 * itself is the memory of the previous result, so no other copy is kept.
 */
#include "world/conditions/ConditionsMetSystem.h"

#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Ecs::Conditions {

void ConditionsMetSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Extensions::RegisterOneFrameFilter<ConditionsUpdatedFrame>(world,
                                                               Common::OneFrame::CleanupOrder::Cleanup);
    metStash = &world.GetStash<ConditionsMetFlag>();
    updatedStash = &world.GetStash<ConditionsUpdatedFrame>();
    SimpleUpdateSystem::OnAwake();
}

void ConditionsMetSystem::Process(Kestrel::Ecs::Entity entity, ConditionComponent& component, float) {
    Kestrel::Ecs::World& world = *World();
    bool allMet = true;
    // Every condition is updated, also after one is found unmet: each keeps its own IsMet fresh.
    for (const auto& condition : component.conditions) {
        allMet = condition->UpdateIsMet(world, entity) && allMet;
    }
    // Flag present and one of three conditions now unmet: false differs from true, so the flag
    // goes and the change is marked. An entity unmet at its first evaluation has no flag, so
    // nothing is marked.
    if (allMet == metStash->Has(entity)) {
        return;
    }
    if (allMet) {
        metStash->Add(entity);
    } else {
        metStash->Remove(entity);
    }
    updatedStash->TryAdd(entity);
}

}  // namespace Cobbleton::Ecs::Conditions
