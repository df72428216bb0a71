/*
 * Turns a stage transition request into a running TransitionStageCommand. OnUpdate takes one
 * request, does the bookkeeping for the stage being left while the provider still names it, and
 * starts the command without waiting for it. From then on the result is seen only in
 * RunTransition, which ends quietly on cancellation and reports other failures.
 */
#include "stages/StageTransitionSystem.h"

#include <exception>
#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/errors/IErrorHandler.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/ecs/World.h"
#include "quests/QuestEventHandler.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/entries/StageRequests.h"
#include "stages/records/StageState.h"
#include "units/player/IPlayerStateRepository.h"

namespace Cobbleton::Stages {

namespace {

// The arguments are taken by value, so the coroutine keeps the command and the error handler alive
// after OnUpdate has returned.
Kestrel::Task<> RunTransition(std::shared_ptr<TransitionStageCommand> command,
                              std::shared_ptr<App::IErrorHandler> errorHandler,
                              Kestrel::CancellationToken token) {
    std::exception_ptr failure;
    try {
        auto run = command->ExecuteAsync(token);
        co_await run;
    } catch (const Kestrel::OperationCanceledException&) {
    } catch (...) {
        failure = std::current_exception();
    }
    // Empty both after a finished run and after a cancelled one.
    if (!failure) {
        co_return;
    }
    // With no handler the exception leaves through the task, so it is not lost silently.
    if (!errorHandler) {
        std::rethrow_exception(failure);
    }
    errorHandler->HandleError(failure);
}

}  // namespace

StageTransitionSystem::StageTransitionSystem(
    std::shared_ptr<TransitionStageCommand::Factory> transitionStageCommandFactory,
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
    std::shared_ptr<IStageStateRepository> stageStateRepository,
    std::shared_ptr<Quest::QuestEventHandler> questEventHandler,
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
    std::shared_ptr<CurrentStageProvider> currentStageProvider, Kestrel::CancellationToken sessionToken,
    std::shared_ptr<App::IErrorHandler> errorHandler)
    : transitionStageCommandFactory(std::move(transitionStageCommandFactory)),
      playerStateRepository(std::move(playerStateRepository)),
      stageStateRepository(std::move(stageStateRepository)),
      questEventHandler(std::move(questEventHandler)),
      analyticEventsSender(std::move(analyticEventsSender)),
      currentStageProvider(std::move(currentStageProvider)),
      sessionToken(std::move(sessionToken)),
      errorHandler(std::move(errorHandler)) {}

void StageTransitionSystem::OnAwake() {
    // OnUpdate uses both pointers without a check, so this has to run first.
    requests = &World()->Filter().With<StageTransitionRequest>().Build();
    requestStash = &World()->GetStash<StageTransitionRequest>();
}

void StageTransitionSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    // Taken as a copy, because RemoveAll destroys the component while its entry and comics awaiter
    // are needed to the end of the method.
    const StageTransitionRequest request = requestStash->Get(requests->First());
    // Consumed before anything can fail, so a failing request is not served again every frame.
    requestStash->RemoveAll();

    questEventHandler->FireEvent(Quest::TeleportToStageEvent{request.entry.id});
    // Read once, so the analytics event and the saved play time use the same figure.
    const float duration = playerStateRepository->GetCurrentStageGameTimeDuration();
    analyticEventsSender->SendMovingToLocation(request.entry.id, duration);
    const auto& currentId = currentStageProvider->Id();
    // Without a current stage or a chunk for it, the play time is not recorded and the transition
    // goes on. Otherwise it is added up: a playtime of 100 and a duration of 25 give 125. The
    // change is made in memory and not saved here.
    if (currentId && stageStateRepository->HasStageState(*currentId)) {
        stageStateRepository->GetStageState(*currentId)->playtime += duration;
    }
    playerStateRepository->SetCurrentStageEntry(std::make_shared<StageEntry>(request.entry));
    auto command = transitionStageCommandFactory->Create(request.entry, request.comicsAwaiter);
    // Runs on the session token and not the stage token: the transition unloads the stage on its
    // way, which cancels the stage token and would stop the transition itself.
    RunTransition(std::move(command), errorHandler, sessionToken).Forget();
}

}  // namespace Cobbleton::Stages
