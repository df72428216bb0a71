/*
 * Turns each perform action into harvest strokes on the containers among its targets. Process
 * resolves the tool's multiplier once per action, then Harvest handles the targets one by one: it
 * calls RequestDrop for the current step, advances the step and marks the outcome on the entity.
 * What follows from a stroke is left on the entity as components and flags, and the log and
 * analytics calls are made directly. OnAwake must have run first, since Process uses the stashes
 * it caches.
 */
#include "items/containers/ResourceContainerPerformSystem.h"

#include <cmath>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "items/components/ToolComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/containers/ResourceContainerDrop.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {

ResourceContainerPerformSystem::ResourceContainerPerformSystem(
    std::shared_ptr<App::ILogger> logger, std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : logger(std::move(logger)), analytics(std::move(analytics)) {}

void ResourceContainerPerformSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    containers = &world.GetStash<ResourceContainerComponent>();
    tools = &world.GetStash<ToolComponent>();
    Ecs::Extensions::RegisterOneFrameFilter<ResourceContainerLevelChangedFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

int ResourceContainerPerformSystem::PickupCount(float multiplier, int pickupCount) {
    const float product = multiplier * static_cast<float>(pickupCount);
    const double rounded = std::round(static_cast<double>(product));
    // A multiplier of 1.5 on 3 pickups gives 4.5 and so 5; 0.4 on 1 rounds to 0. The comparison
    // also turns a NaN into 0 before the cast.
    return rounded > 0 ? static_cast<int>(rounded) : 0;
}

void ResourceContainerPerformSystem::Process(Kestrel::Ecs::Entity, Units::PerformAction& action, float) {
    const ToolComponent* tool = tools->TryGet(action.tool);
    // An action whose tool has no ToolComponent still harvests, at the plain pickup count.
    const float multiplier = tool != nullptr ? tool->multiplier : 1.0f;
    for (const Kestrel::Ecs::Entity target : action.targets) {
        if (!Units::IsAliveEntity(target)) {
            continue;
        }
        if (ResourceContainerComponent* container = containers->TryGet(target)) {
            Harvest(target, *container, multiplier);
        }
    }
}

void ResourceContainerPerformSystem::Harvest(Kestrel::Ecs::Entity entity, ResourceContainerComponent& container,
                                             float multiplier) {
    // A stroke landing after the last step (a second one in the frame that consumed it).
    if (container.stage < 0 || container.IsConsumed()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // The check above keeps this index in range. The step is read before the advance below, so the
    // stroke pays out the step it hit, not the next one.
    const ResourceContainerStage& step = container.stages[static_cast<std::size_t>(container.stage)];
    const int count = PickupCount(multiplier, step.pickupCount);
    world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Gather});
    const auto& transform = world.GetStash<Ecs::Common::TransformComponent>().Get(entity);
    const Kestrel::Engine::Vector3 position = transform.Position();
    RequestDrop(world, entity, container, count, step.resourceCount, position);

    // With 3 steps, the stroke at stage 2 moves it to 3, which equals the step count and so
    // consumes the container.
    container.stage += 1;
    const bool consumed = container.IsConsumed();
    if (consumed) {
        world.GetStash<Units::CollisionTarget>().Remove(entity);
        world.GetStash<ResourceContainerConsumedFlag>().Set(entity, {});
        logger->LogFullPerformedResourceContainer(container.id);
    }
    world.GetStash<ResourceContainerLevelChangedFrame>().Set(
        entity, ResourceContainerLevelChangedFrame{container.stage, consumed, false});
    analytics->SendChop(container.id, position);
    Ecs::Extensions::SetDirty(entity);
}

}  // namespace Cobbleton::Items
