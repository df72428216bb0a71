/*
 * Declares the system that links transition requests in the ECS world with TransitionStageCommand.
 * The constructor receives the services, and OnAwake adds the world's filter and stash, which
 * OnUpdate then reads. The system keeps no record of a transition it has started; the command's
 * own coroutine carries it from there.
 */
#pragma once

#include <memory>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/errors/IErrorHandler.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "quests/QuestEventHandler.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/commands/StageCommands.h"
#include "units/player/IPlayerStateRepository.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Kestrel::Ecs {
// The filter and stash are held as raw pointers, so their names are enough here and the world
// header stays in the .cpp.
class Filter;
template <class T>
class Stash;
}  // namespace Kestrel::Ecs

namespace Cobbleton::Stages {

struct StageTransitionRequest;

// Cleanup: serves the first StageTransitionRequest of the frame (the rest are dropped) by starting
// the transition to its entry. A transition that fails, other than by cancellation, goes to the
// error handler, so a failed switch ends in the error window rather than an empty screen.
class StageTransitionSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<TransitionStageCommand::Factory>, std::shared_ptr<Units::IPlayerStateRepository>,
        std::shared_ptr<IStageStateRepository>, std::shared_ptr<Quest::QuestEventHandler>,
        std::shared_ptr<Analytics::IAnalyticEventsSender>, std::shared_ptr<CurrentStageProvider>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>,
        std::shared_ptr<App::IErrorHandler>>;
    // Keep the parameters in the order of Dependencies. The token is picked by its Session id, as
    // its type alone does not say which token is meant.
    StageTransitionSystem(std::shared_ptr<TransitionStageCommand::Factory> transitionStageCommandFactory,
                          std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
                          std::shared_ptr<IStageStateRepository> stageStateRepository,
                          std::shared_ptr<Quest::QuestEventHandler> questEventHandler,
                          std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                          std::shared_ptr<CurrentStageProvider> currentStageProvider,
                          Kestrel::CancellationToken sessionToken,
                          std::shared_ptr<App::IErrorHandler> errorHandler);

    void OnAwake() override;
    // The frame time is not used: play time comes from the player's state repository and is not
    // summed up here.
    void OnUpdate(float deltaTime) override;

private:
    // A factory, because each transition needs a new command with its own entry and comics
    // awaiter.
    std::shared_ptr<TransitionStageCommand::Factory> transitionStageCommandFactory;
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository;
    // Gives access to the record of the stage being left, whose play time is raised before the
    // switch.
    std::shared_ptr<IStageStateRepository> stageStateRepository;
    std::shared_ptr<Quest::QuestEventHandler> questEventHandler;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<CurrentStageProvider> currentStageProvider;
    Kestrel::CancellationToken sessionToken;
    // May be null; a failure is then rethrown out of the transition's task.
    std::shared_ptr<App::IErrorHandler> errorHandler;
    // Not owned: it points at a filter that the world returned by reference, and is null until
    // OnAwake.
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Stash<StageTransitionRequest>* requestStash = nullptr;
};

}  // namespace Cobbleton::Stages
