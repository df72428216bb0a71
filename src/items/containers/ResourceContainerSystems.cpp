/*
 * Carries a container from being used up to standing ready again, with state passed between the
 * systems through components in the world. A consumed flag becomes a countdown; when that runs
 * out, the stage returns to 0 and a one-frame finish marker makes the push-out system create a
 * detector entity, which a later update reads to move agents off the spot. The lock system
 * compares a new unit's tools with what each container asks for and writes isLocked. Both ends of
 * a respawn mark the container dirty, and the serializer turns that mark into a stored record and
 * clears it.
 */
#include "items/containers/ResourceContainerSystems.h"

#include <fmt/format.h>

#include "items/components/ToolComponent.h"
#include "items/components/ToolStateComponent.h"
#include "items/records/ResourceContainerState.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/math/Vector3.h"
#include "platform/json/UtcDateTime.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "units/Unit.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/randomizer/PositionRandomizer.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

// Respawn.

void ResourceContainerRespawnSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    consumed = &world.Filter().With<ResourceContainerComponent>().With<ResourceContainerConsumedFlag>().Build();
    respawning = &world.Filter().With<ResourceContainerComponent>().With<ResourceContainerRespawning>().Build();
    // Both markers last one frame and are dropped at cleanup, so systems that run later in the
    // frame can react to them without removing them.
    Ecs::Extensions::RegisterOneFrameFilter<ResourceContainerRespawnStartFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<ResourceContainerRespawnFinishFrame>(world, CleanupOrder::Cleanup);
}

// The first pass turns consumed flags into countdowns, the second ticks the countdowns. With
// respawnTime 5 and deltaTime 0.02, a container consumed now ends this update at 4.98. With
// respawnTime 0 it starts and finishes in the same update and carries both the start and the
// finish marker.
void ResourceContainerRespawnSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& containers = world.GetStash<ResourceContainerComponent>();
    auto& countdowns = world.GetStash<ResourceContainerRespawning>();
    if (!consumed->IsEmpty()) {
        auto& flags = world.GetStash<ResourceContainerConsumedFlag>();
        for (const Entity entity : *consumed) {
            // Removed whether or not the container respawns, so one consumption is handled once.
            flags.Remove(entity);
            const ResourceContainerComponent& container = containers.Get(entity);
            if (container.shouldRespawn) {
                countdowns.Set(entity, ResourceContainerRespawning{container.respawnTime});
                world.GetStash<ResourceContainerRespawnStartFrame>().Set(entity, {});
            }
            // Set outside the condition because a container that does not respawn must have its
            // used-up stage saved too.
            Ecs::Extensions::SetDirty(entity);
        }
        // The countdown of a container consumed this frame starts now.
        world.Commit();
    }
    if (respawning->IsEmpty()) {
        return;
    }
    for (const Entity entity : *respawning) {
        ResourceContainerRespawning& countdown = countdowns.Get(entity);
        countdown.remainTime -= deltaTime;
        // Exactly 0 counts as finished. Overshoot is dropped: 0.01 left minus a deltaTime of 0.02
        // gives -0.01, and the container is back.
        if (countdown.remainTime > 0) {
            continue;
        }
        // Stage 0 is the full container; the animation system sends the same 0 to the animator
        // when it sees the finish marker.
        containers.Get(entity).stage = 0;
        // If the countdown stayed, the container would match again on the next update and finish
        // once more.
        countdowns.Remove(entity);
        world.GetStash<Units::CollisionTarget>().Set(entity, {});
        world.GetStash<ResourceContainerRespawnFinishFrame>().Set(entity, {});
        // Gets stage 0 written to the record in place of the consumed stage.
        Ecs::Extensions::SetDirty(entity);
    }
}

// Push-out.

ResourceContainerPushSystem::ResourceContainerPushSystem(
    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer)
    : randomizer(std::move(randomizer)) {}

void ResourceContainerPushSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    // This system does not set CollisionDataReady on its detectors, so a new one stays out of the
    // filter until its collision data has been filled in.
    pushers = &World()
                   ->Filter()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .With<Pusher>()
                   .With<Units::CollisionDetector>()
                   .Build();
}

// Filled detectors are read first and the base update, which leads to Process, runs last. A
// detector created in this update is therefore read in a later one, when it has contacts to
// report.
void ResourceContainerPushSystem::OnUpdate(float deltaTime) {
    if (!pushers->IsEmpty()) {
        Kestrel::Ecs::World& world = *World();
        auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
        auto& detectors = world.GetStash<Units::CollisionDetector>();
        for (const Entity detector : *pushers) {
            const auto& areas = detectors.Get(detector).CollisionAreas();
            // The detector keeps no link to its container, so the distance is taken from its own
            // first area, or is 0 when it has none.
            const float radius = areas.empty() ? 0.0f : areas.front().radius;
            const Units::CollisionUpdateFrame& frame = frames.Get(detector);
            if (frame.activeCollision) {
                for (const Entity touched : *frame.activeCollision) {
                    // Contacts were gathered earlier, so an entity in the list may have died
                    // since.
                    if (!Units::IsAliveEntity(touched)) {
                        continue;
                    }
                    auto* agent = world.GetStash<Ecs::Common::UnitAgent>().TryGet(touched);
                    // Only agents with a path can be moved, because the new position is chosen
                    // around the path's position, not around the container's centre.
                    if (agent == nullptr || agent->Path() == nullptr) {
                        continue;
                    }
                    agent->SetCanMove(true);
                    agent->Teleport(randomizer->GetRandomPosition(agent->Path()->Position(), radius, 0));
                }
            }
            // Removed after one reading even if nothing was touched; a detector that stayed could
            // teleport the same agents again.
            Ecs::Extensions::MarkToRemove(detector);
        }
    }
    SimpleUpdateSystem::OnUpdate(deltaTime);
}

void ResourceContainerPushSystem::Process(Entity, ResourceContainerComponent& container,
                                          ResourceContainerRespawnFinishFrame&,
                                          Ecs::Common::TransformComponent& transform,
                                          Ecs::Common::PhysicsComponent& physics, float) {
    // A container without an engine transform has no place to put a detector, so nobody is pushed
    // away from it.
    if (transform.Transform() == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Entity detector = world.CreateEntity();
    // The frame component and the Pusher tag are what let OnUpdate find this entity again; Pusher
    // also keeps other detectors out of that filter.
    world.GetStash<Units::CollisionUpdateFrame>().Set(detector, Units::CollisionUpdateFrame::Create());
    world.GetStash<Pusher>().Set(detector, {});
    const Units::CollisionDetectorSettings area(Units::CollisionDetection::RestrictedBox, physics.radius,
                                                container.pushOutMask, 180);
    world.GetStash<Units::CollisionDetector>().Set(
        detector,
        Units::CollisionDetector::Create(area, transform.Forward(), transform.Position(), transform.Rotation()));
}

// Lock.

namespace {

// True when the unit lacks the required tool, when the tool entity is dead, or when its level is
// too low.
bool IsLockedFor(const Units::PerformComponent& perform, const Units::InteractableComponent& interactable,
                 const Kestrel::Ecs::Stash<ToolStateComponent>& toolStates) {
    const Entity tool = perform.GetTool(interactable.requiredTool);
    if (!perform.HasTool(interactable.requiredTool) || !Units::IsAliveEntity(tool)) {
        return true;
    }
    const ToolStateComponent* state = toolStates.TryGet(tool);
    // A tool without a state component counts as level 0, so it still opens containers whose
    // toolLevel is 0.
    const int level = state != nullptr ? state->level : 0;
    // An equal level is enough: for toolLevel 2, a tool of level 1 leaves the container locked and
    // one of level 2 opens it.
    return level < interactable.toolLevel;
}

}  // namespace

void ResourceContainerLockSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    containers = &world.Filter().With<Units::InteractableComponent>().With<ResourceContainerComponent>().Build();
    createdUnits = &world.Filter().With<Units::UnitCreatedFrame>().With<Units::PerformComponent>().Build();
    upgradedTools = nullptr;
    storedTools = nullptr;
}

// Does work only in a frame where a unit was created; otherwise the flags keep their last values.
void ResourceContainerLockSystem::OnUpdate(float) {
    if (containers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    if (!createdUnits->IsEmpty()) {
        auto& created = world.GetStash<Units::UnitCreatedFrame>();
        auto& performs = world.GetStash<Units::PerformComponent>();
        auto& interactables = world.GetStash<Units::InteractableComponent>();
        auto& resources = world.GetStash<ResourceContainerComponent>();
        const auto& toolStates = world.GetStash<ToolStateComponent>();
        for (const Entity unit : *createdUnits) {
            if (created.Get(unit).isRespawn) {
                continue;
            }
            const Units::PerformComponent& perform = performs.Get(unit);
            for (const Entity container : *containers) {
                // The flag belongs to the container, not to a pair of unit and container, so if
                // several units are created in one frame the last one visited decides.
                resources.Get(container).isLocked = IsLockedFor(perform, interactables.Get(container), toolStates);
            }
        }
    }
}

void ResourceContainerLockSystem::Reevaluate(Entity tool) {
    Kestrel::Ecs::World& world = *World();
    if (!Units::IsAliveEntity(tool)) {
        return;
    }
    const ToolComponent* values = world.GetStash<ToolComponent>().TryGet(tool);
    if (values == nullptr) {
        return;
    }
    const ToolStateComponent* state = world.GetStash<ToolStateComponent>().TryGet(tool);
    const int level = state != nullptr ? state->level : 0;
    auto& interactables = world.GetStash<Units::InteractableComponent>();
    auto& resources = world.GetStash<ResourceContainerComponent>();
    for (const Entity container : *containers) {
        const Units::InteractableComponent& interactable = interactables.Get(container);
        if (interactable.requiredTool == values->performType) {
            resources.Get(container).isLocked = level < interactable.toolLevel;
        }
    }
}

// Save.

ResourceContainerSerializationSystem::ResourceContainerSerializationSystem(
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider,
    std::shared_ptr<Stages::IStageStateRepository> repository)
    : stageProvider(std::move(stageProvider)), repository(std::move(repository)) {}

void ResourceContainerSerializationSystem::OnAwake() {
    filter = &World()
                  ->Filter()
                  .With<ResourceContainerComponent>()
                  .With<Stages::WorldObjectComponent>()
                  .With<Ecs::Database::IsDirtyFlag>()
                  .Build();
}

// Writes only containers marked dirty since the last pass, so an update without changes costs one
// filter check.
void ResourceContainerSerializationSystem::OnUpdate(float) {
    if (filter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    const Kestrel::Engine::FrameLoop* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    // Read once before the loop, so all containers saved in this pass carry the same time. The
    // frame loop's clock is preferred; the system clock serves when no loop is running.
    const auto now = Kestrel::Json::ToUtcDateTime(loop != nullptr ? loop->Time().UtcNow()
                                                                 : std::chrono::system_clock::now());
    auto& containers = world.GetStash<ResourceContainerComponent>();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    for (const Entity entity : *filter) {
        const ResourceContainerComponent& container = containers.Get(entity);
        const Stages::WorldObjectComponent& object = objects.Get(entity);
        std::shared_ptr<World::WorldObjectState> found;
        if (repository->TryGetObjectState(stageId, object.modelId, object.uniqueId, found)) {
            // The repository hands out the shared record, so changing it in place is enough and it
            // is not added again. A record of another type is left untouched.
            if (auto record = std::dynamic_pointer_cast<ResourceContainerState>(found)) {
                record->respawnTimeDate = now;
                record->stage = container.stage;
            }
        } else {
            // First save of this object: the record is filled before it is handed to the
            // repository.
            auto record = std::make_shared<ResourceContainerState>(object.modelId, object.uniqueId);
            record->respawnTimeDate = now;
            record->stage = container.stage;
            repository->AddObjectState(stageId, record);
        }
        // Clearing the mark keeps the container out of the next pass until something changes it
        // again.
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Items
