#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CurrentStageProvider;
class ExplorationStageState;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Content {

// Update: switches the navigator on for a restored mark, once a navigator object exists.
class NavigatorInitializationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* navigators = nullptr;
};

// Late: a collected navigator item switches the navigator on for its mark; the navigator faces its
// target every frame; once only final dug marks are left the hunt is over and the navigator goes
// off. The end runs only while there is something to end (a navigator on, a target, or a saved
// target), so the saved state is cleared once.
class NavigatorPickupSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Stages::IStageStateRepository>,
                                             Kestrel::Di::Optional<Stages::CurrentStageProvider>>;
    explicit NavigatorPickupSystem(std::shared_ptr<Stages::IStageStateRepository> repository = nullptr,
                                   std::shared_ptr<Stages::CurrentStageProvider> stageProvider = nullptr);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool HasSavedTarget() const;
    void EndHunt();

    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* collected = nullptr;
    Kestrel::Ecs::Filter* targets = nullptr;
    Kestrel::Ecs::Filter* navigators = nullptr;
    Kestrel::Ecs::Filter* dug = nullptr;
};

// Late: writes the navigator's target mark into the stage's saved state (null when none).
class NavigatorSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    NavigatorSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                 std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

// The current stage's exploration state, or null (logged) when the stage is none or not one.
std::shared_ptr<Stages::ExplorationStageState> CurrentExplorationStageState(
    Stages::IStageStateRepository& repository, const Stages::CurrentStageProvider& stageProvider);

}  // namespace Cobbleton::Content
