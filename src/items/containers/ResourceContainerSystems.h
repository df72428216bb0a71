#pragma once

#include <memory>
#include <string>

#include "items/containers/ResourceContainerComponents.h"
#include "platform/di/Inject.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages
namespace Cobbleton::Ecs::Randomizer {
class PositionRandomizer;
}

namespace Cobbleton::Items {

// Update, right after the harvest: a container consumed this frame starts its countdown (when it
// respawns) in the same frame; a countdown at or below 0 brings it back full, a collision target
// again.
class ResourceContainerRespawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* consumed = nullptr;
    Kestrel::Ecs::Filter* respawning = nullptr;
};

// Update, right after the respawn: a container that came back gets a one-shot detector over its
// collider radius; once the physics step has filled it, every unit agent it touches is moved out
// to the ring of that radius (on the navigation graph) and the detector goes.
class ResourceContainerPushSystem final
    : public Ecs::Systems::SimpleUpdateSystem<ResourceContainerComponent, ResourceContainerRespawnFinishFrame,
                                              Ecs::Common::TransformComponent, Ecs::Common::PhysicsComponent> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Randomizer::PositionRandomizer>>;
    explicit ResourceContainerPushSystem(std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    void Process(Kestrel::Ecs::Entity entity, ResourceContainerComponent& container,
                 ResourceContainerRespawnFinishFrame& finish, Ecs::Common::TransformComponent& transform,
                 Ecs::Common::PhysicsComponent& physics, float deltaTime) override;

private:
    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer;
    Kestrel::Ecs::Filter* pushers = nullptr;
};

// Late, after the container animation: whether each container's tool is missing or too weak,
// evaluated for a newly created (not respawned) unit against every container, and re-evaluated
// for the containers of a tool's kind when that tool is upgraded or picked up. Saves nothing.
class ResourceContainerLockSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Reevaluate(Kestrel::Ecs::Entity tool);

    Kestrel::Ecs::Filter* containers = nullptr;
    Kestrel::Ecs::Filter* createdUnits = nullptr;
    Kestrel::Ecs::Filter* upgradedTools = nullptr;
    Kestrel::Ecs::Filter* storedTools = nullptr;
};

// Late, among the serializers: a dirty container's "resourceContainer" record gets its step and
// the time of writing (so a consumed container's date is the moment it was consumed).
class ResourceContainerSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CurrentStageProvider>,
                                             std::shared_ptr<Stages::IStageStateRepository>>;
    ResourceContainerSerializationSystem(std::shared_ptr<Stages::CurrentStageProvider> stageProvider,
                                         std::shared_ptr<Stages::IStageStateRepository> repository);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    std::shared_ptr<Stages::IStageStateRepository> repository;
    Kestrel::Ecs::Filter* filter = nullptr;
};

}  // namespace Cobbleton::Items
