#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class IStageStateRepository;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
class IConditionSpecification;
}  // namespace Cobbleton::Ecs::Conditions
namespace Cobbleton::Ecs::Actions {
class IAction;
}

namespace Cobbleton::Home {

class HomeSettings;

// Once per stage: the entity of the home unlock conditions' handler. It loads (IsLoadingFlag, which
// holds the stage's activation) while the conditions' blueprints are prepared, then gets its
// handler over the saved "lockHandlerState" of the home and IsLocked while that is not performed.
// A failed or cancelled preparation is logged and only drops IsLoadingFlag: the stage loads with
// the condition lock open.
class HomeLocationConditionLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<HomeSettings>, std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                            std::shared_ptr<Stages::IStageStateRepository>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    HomeLocationConditionLoadingSystem(std::shared_ptr<HomeSettings> settings,
                                       std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                       std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                       Kestrel::CancellationToken sessionToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    struct Pending {
        Kestrel::Ecs::Entity entity;
        std::vector<std::shared_ptr<Ecs::Actions::IAction>> actions;
        std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditions;
    };

    Kestrel::Task<> PrepareAsync(Kestrel::Ecs::Entity entity, Kestrel::CancellationToken token);
    void CreateHandler(Pending pending);

    std::shared_ptr<HomeSettings> settings;
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    Kestrel::CancellationToken sessionToken;
    // Ends the preparation when the stage's systems go, so that it never touches a disposed world.
    Kestrel::CancellationTokenSource cancellation;
    std::optional<Pending> pending;
    bool started = false;
    Kestrel::Ecs::Filter* locks = nullptr;
};

// Each update: one one-frame lock or unlock request per cause, in type order. Without a player
// unit only MissingPlayer is requested and the other causes are left as they are.
class HomeLocationTransitionLockSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* conditionLocked = nullptr;
    Kestrel::Ecs::Filter* playersInBattle = nullptr;
    Kestrel::Ecs::Filter* playersChased = nullptr;
    Kestrel::Ecs::Filter* interactionsTimed = nullptr;
    Kestrel::Ecs::Filter* playersInteracting = nullptr;
    Kestrel::Ecs::Filter* rescues = nullptr;
    Kestrel::Ecs::Filter* turretsControlled = nullptr;
    Kestrel::Ecs::Filter* playersGettingOn = nullptr;
};

// Keeps the locker: counts down the locks whose cause ended, re-arms or adds the requested ones,
// starts the countdown of the released ones, and keeps the hint of the most important active lock.
// A lock type missing from the settings' lock table is reported once, naming the type, and holds
// with the default delay.
class HomeLocationTransitionLockManagementSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<HomeSettings>>;
    explicit HomeLocationTransitionLockManagementSystem(std::shared_ptr<HomeSettings> settings);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<HomeSettings> settings;
    // One bit per lock type already reported missing from the settings.
    unsigned missingReported = 0;
    Kestrel::Ecs::Filter* lockers = nullptr;
    Kestrel::Ecs::Filter* lockRequests = nullptr;
    Kestrel::Ecs::Filter* unlockRequests = nullptr;
};

// Writes the unlock handler's state of a dirty condition-lock entity into the home's
// "lockHandlerState" (saved with the stage's own chunk, so it holds without a visit home).
class HomeLocationConditionSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>>;
    explicit HomeLocationConditionSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

}  // namespace Cobbleton::Home
