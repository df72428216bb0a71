#pragma once

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/engine/math/Vector3.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Kestrel::Di {
class Instantiator;
}
namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::Ecs::Randomizer {
class PositionRandomizer;
}

namespace Cobbleton::Stages {

class CurrentStageProvider;
class IStageStateRepository;
class IStageTokenProvider;
class IWorldObjectRegistry;

// With an AddObjectRequest: the new object falls from the source to a point of the ring
// [dropRadius / 2, dropRadius] around it.
struct AnimateDropDynamicObject {
    Utils::AnimationFollowComponent dropBehaviour;
    float dropRadius = 0;
};

// Where an object dropped with `dropRadius` lands: a point of the ring [dropRadius / 2, dropRadius]
// around the origin (the randomizer's torus of ring 3/4 and tube 1/4 of the radius), then snapped.
Kestrel::Engine::Vector3 DropPoint(Ecs::Randomizer::PositionRandomizer& randomizer, Kestrel::Engine::Vector3 origin,
                                   float dropRadius);

// The object was made at run time and is saved in the stage's dynamic objects.
struct IsDynamicObjectFlag {};
// The object's drop is still running: it cannot be carried yet.
struct IsAnimated {};
// The saved dynamic objects of this stage load were asked for.
struct DynamicObjectsLoadedFlag {};

// One-frame (cleanup): a dynamic object to append to the stage's saved list.
struct SerializeDynamicObjectFrame {
    Kestrel::Engine::Vector3 position;
    float angle = 0;
    std::string prefabRef;
    std::string tileId;
    std::string uniqueId;
};

// Re-creates the saved dynamic objects once per stage load, as soon as tiles exist. A record
// whose tile is missing, or whose key names no entity-provider template (or whose load fails), is
// logged and skipped; its record stays, and the stage still counts as loaded.
class DynamicObjectsLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IStageStateRepository>, std::shared_ptr<Kestrel::IAssetLoader>,
                                             std::shared_ptr<Kestrel::Di::Instantiator>,
                                             std::shared_ptr<CurrentStageProvider>, std::shared_ptr<IStageTokenProvider>>;
    DynamicObjectsLoadingSystem(std::shared_ptr<IStageStateRepository> stages, std::shared_ptr<Kestrel::IAssetLoader> assets,
                                std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                std::shared_ptr<CurrentStageProvider> currentStage,
                                std::shared_ptr<IStageTokenProvider> stageToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IStageStateRepository> stages;
    std::shared_ptr<Kestrel::IAssetLoader> assets;
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    std::shared_ptr<CurrentStageProvider> currentStage;
    std::shared_ptr<IStageTokenProvider> stageToken;
    Kestrel::Ecs::Filter* tiles = nullptr;
    Kestrel::Ecs::Filter* loaded = nullptr;
};

// Serves AddObjectRequest: the new object stands where the source stands (or falls near it),
// under the source's parent, on its tile, with a fresh "RUNTIME_<source model>_xxxxx" id. A source
// that is gone or lacks its transform or world object stands in by the place its request took (the
// transform-object action's); without one the request is logged and dropped. A live source whose
// tile is not known yet waits for it.
// The registry knows only the ids of this process; the id is drawn again while a record of the
// stage's saved state (an earlier run's object, spawned yet or not) holds it, so that a new object
// never takes over an old one's record.
class AddObjectSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<IWorldObjectRegistry>,
                                             std::shared_ptr<Ecs::Randomizer::PositionRandomizer>,
                                             std::shared_ptr<IStageTokenProvider>, std::shared_ptr<IStageStateRepository>,
                                             std::shared_ptr<CurrentStageProvider>>;
    AddObjectSystem(std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<IWorldObjectRegistry> registry,
                    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer,
                    std::shared_ptr<IStageTokenProvider> stageToken, std::shared_ptr<IStageStateRepository> stages,
                    std::shared_ptr<CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::string NewUniqueId(const std::string& modelId) const;

    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    std::shared_ptr<IWorldObjectRegistry> registry;
    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer;
    std::shared_ptr<IStageTokenProvider> stageToken;
    std::shared_ptr<IStageStateRepository> stages;
    std::shared_ptr<CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Appends each SerializeDynamicObjectFrame to the current stage's dynamic objects.
class DynamicObjectSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IStageStateRepository>, std::shared_ptr<CurrentStageProvider>>;
    DynamicObjectSerializationSystem(std::shared_ptr<IStageStateRepository> stages,
                                     std::shared_ptr<CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IStageStateRepository> stages;
    std::shared_ptr<CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* frames = nullptr;
};

// A destroyed dynamic object leaves the saved list, so it does not come back.
class DynamicObjectsCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IStageStateRepository>, std::shared_ptr<CurrentStageProvider>>;
    DynamicObjectsCleanupSystem(std::shared_ptr<IStageStateRepository> stages,
                                std::shared_ptr<CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IStageStateRepository> stages;
    std::shared_ptr<CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* destroyed = nullptr;
};

}  // namespace Cobbleton::Stages
