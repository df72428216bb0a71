#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/di/Instantiator.h"
#include "platform/ecs/World.h"
#include "stages/spawn/SpawnSystem.h"
#include "units/components/InhabitantComponents.h"
#include "units/inhabitants/Inhabitant.h"
#include "units/inhabitants/InhabitantDataModel.h"
#include "units/records/InhabitantState.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Units {

// Spawns the placed inhabitants. The template of a model builds its conditions' blueprints, then
// its actions; a model with two conditions of one tracked kind (they would share one saved state
// and one tracker) fails its template naming the model and the kind, and its objects stay out of
// the stage. A saved record marked performed removes the object at once, without a canvas; any
// other record gives its conditions their saved states. Each inhabitant gets its conditions and
// actions on its own entity, its canvas (pinned, the bubble hidden, the not-complete text in it),
// its message cycle, its view and InhabitantCreatedFrame; it starts without IsActive.
class InhabitantSpawnSystem final
    : public Stages::SpawnSystem<Inhabitant, InhabitantTemplate, InhabitantComponent, InhabitantState> {
public:
    // The saved condition states of one inhabitant; each kind gets the first state of its class.
    using StateDTO = Ecs::Conditions::SimpleConditionStateProvider;

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<Ecs::Actions::ActionsFactory>,
                                             std::shared_ptr<Kestrel::Di::Instantiator>>;
    InhabitantSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                          std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory,
                          std::shared_ptr<Kestrel::Di::Instantiator> instantiator);

    void OnAwake() override;
    // Hides and destroys every canvas still there, then the base disposal.
    void Dispose() override;

protected:
    Kestrel::Task<InhabitantTemplate> CreateTemplate(Inhabitant data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const Inhabitant& data, const InhabitantTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const Inhabitant& data, const InhabitantTemplate& objectTemplate,
                                const InhabitantState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void SetUp(const Inhabitant& data, const InhabitantTemplate& objectTemplate, const StateDTO& states,
               Kestrel::Ecs::Entity entity);

    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory_;
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory_;
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator_;
    Kestrel::Ecs::Filter* canvases_ = nullptr;
};

// Late: the animator and particles of new inhabitants ("hasConditions"), of those whose conditions
// became met ("metConditionsTrigger") and the lift of rescued ones ("liftTrigger", the backpack
// shown): a flight to the fly-to point after the lift delay, or a rise of the figure by the lift
// height. Both end with the stage and with the inhabitant's object.
class InhabitantAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    explicit InhabitantAnimationSystem(Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Lift(Kestrel::Ecs::Entity entity, const InhabitantView& view);

    Kestrel::CancellationToken stageToken_;
    Kestrel::Ecs::Filter* created_ = nullptr;
    Kestrel::Ecs::Filter* met_ = nullptr;
    Kestrel::Ecs::Filter* lifted_ = nullptr;
};

// Late: the "inhabitant" record of every dirty inhabitant: whether it was rescued and the states of
// its tracked conditions, in condition order. A record of another class under its ids is logged
// once and left; the dirty mark is dropped either way.
class InhabitantSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    InhabitantSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                  std::shared_ptr<Stages::CurrentStageProvider> stageProvider);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository_;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider_;
    Kestrel::Ecs::Filter* dirty_ = nullptr;
    std::set<std::pair<std::string, std::string>> loggedClashes_;
};

// Cleanup: a removed inhabitant's flight stops and its scene object is destroyed.
class InhabitantCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
