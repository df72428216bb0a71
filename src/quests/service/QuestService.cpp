/*
 * Drives a stage's quest chain through callbacks. Initialize prepares the saved records, awaits
 * the quest models, then either restores the saved active quest or waits for the next one to
 * activate. Activation leads into TrackQuestCompletion, tracker updates copy progress into the
 * saved records, and a completed quest stays current until CollectReward moves the chain on. These
 * steps share currentQuest, remainingQuests, nextQuestIndex and the subscriptions map. The
 * repository has a single batch, so a step closes its own before calling code that may open it
 * again.
 */
#include "quests/service/QuestService.h"

#include <chrono>
#include <exception>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "items/components/CountedItems.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/service/QuestModelFactory.h"
#include "quests/state/IQuestDataStateRepository.h"
#include "ui/hud/HUDInventoryDelayService.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Quest {

using Batch = IQuestDataStateRepository::BatchScope;
using Kestrel::Task;

namespace {

// Wall-clock seconds. A steady clock would not do: its readings cannot be compared between runs,
// and the start time they are measured against is kept in the location's quest state.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QuestService::QuestService(std::shared_ptr<QuestModelFactory> questModelFactory,
                           std::shared_ptr<QuestEventHandler> questEventHandler,
                           std::shared_ptr<IQuestDataStateRepository> questDataStateRepository,
                           std::shared_ptr<Ui::HUDInventoryDelayService> hudInventoryDelayService,
                           std::shared_ptr<Ecs::ICobbleWorld> world,
                           std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                           std::shared_ptr<App::ILogger> logger)
    : questModelFactory(std::move(questModelFactory)),
      questEventHandler(std::move(questEventHandler)),
      questDataStateRepository(std::move(questDataStateRepository)),
      hudInventoryDelayService(std::move(hudInventoryDelayService)),
      world(std::move(world)),
      analyticEventsSender(std::move(analyticEventsSender)),
      logger(std::move(logger)) {
    // Without a current runtime the quit event is not heard, applicationQuitting stays false and
    // Dispose treats the end as leaving the stage.
    if (Kestrel::Engine::Runtime* runtime = Kestrel::Engine::Runtime::TryCurrent()) {
        quitSubscription = runtime->GetApplication().Quitting().Add([this] { applicationQuitting = true; });
        quittingEvent = &runtime->GetApplication().Quitting();
    }
}

// Detaches without paying or storing progress; that is Dispose's work. The handlers capture this,
// and a model can outlive the service through other shared owners, so they have to come off here.
QuestService::~QuestService() {
    // The event belongs to the application, so the pointer is used only while a runtime still
    // exists.
    if (quittingEvent != nullptr && Kestrel::Engine::Runtime::TryCurrent() != nullptr) {
        quittingEvent->Remove(quitSubscription);
    }
    CancelInitialization();
    for (const auto& quest : remainingQuests) {
        Unsubscribe(*quest);
    }
    // A restored active quest is not in remainingQuests and needs its own call. For a quest that
    // is in both, the second call finds no entry and returns.
    if (currentQuest) {
        Unsubscribe(*currentQuest);
    }
}

// The running coroutine holds its own token and checks it after each await, so the source can be
// dropped right after the cancel.
void QuestService::CancelInitialization() {
    if (initialization) {
        initialization->Cancel();
        initialization.reset();
    }
}

// Starts a visit without awaiting the models; the result arrives through onInitialized. A null
// chain still raises that event, with a null quest, but leaves isInitialized false and the quest
// event handler unopened.
void QuestService::Initialize(const std::shared_ptr<QuestLocationInitialState>& questState,
                              const std::string& stageId) {
    // Comes first, so that an earlier start still awaiting its models finds its token cancelled
    // and does not store them over the new visit's.
    CancelInitialization();
    if (isInitialized) {
        // A visit that was never disposed: its trackers stop, nothing is paid.
        StopAll(remainingQuests);
        if (currentQuest) {
            StopAll({currentQuest});
        }
        remainingQuests.clear();
        currentQuest.reset();
        isInitialized = false;
    }
    if (!questState) {
        Kestrel::Engine::Debug::Log("У " + stageId + " не задана цепочка квестов");
        onInitialized.Raise(nullptr);
        return;
    }
    initialization.emplace();
    InitializeAsync(questState, stageId, initialization->Token()).Forget();
}

// Wraps RunInitialization to turn a failure into one message naming the chain and the stage.
// Cancellation passes through unwrapped, as it is not a failed start.
Task<void> QuestService::InitializeAsync(std::shared_ptr<QuestLocationInitialState> chain, std::string stageId,
                                         Kestrel::CancellationToken token) {
    // Copied before the chain is moved into the call below, because the error text still needs it.
    const std::string chainId = chain->Id();
    std::exception_ptr failure;
    try {
        auto run = RunInitialization(std::move(chain), stageId, token);
        co_await run;
    } catch (const Kestrel::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        failure = std::make_exception_ptr(Kestrel::InvalidOperationException(
            "Цепочка квестов " + chainId + " локации " + stageId + " не запущена: " + error.what()));
    }
    if (failure) {
        // After a cancellation the members may already belong to a newer Initialize, so they are
        // cleared only while this run is still the valid one.
        if (!token.IsCancellationRequested()) {
            StopAll(remainingQuests);
            if (currentQuest) {
                StopAll({currentQuest});
            }
            remainingQuests.clear();
            currentQuest.reset();
        }
        std::rethrow_exception(failure);
    }
}

// Goes in a fixed order: saved records, models, retroactive trackers, then the current quest.
// After an await the token is checked before the members are touched.
Task<void> QuestService::RunInitialization(std::shared_ptr<QuestLocationInitialState> chain, std::string stageId,
                                           Kestrel::CancellationToken token) {
    questChain = chain;
    locationId = stageId;
    remainingQuests.clear();
    currentQuest.reset();
    nextQuestIndex = 0;
    // Has to precede the model builds and the progress handlers: it adds the missing records, and
    // GetQuest throws for a quest that has none.
    questDataStateRepository->Initialize(*chain, locationId);
    logger->LogQuestChainActivation(chain->Id());

    std::string activeQuestId = questDataStateRepository->GetLocationState(locationId)->activateQuestId.value_or("");
    // Points into chain->quests, which the by-value chain parameter keeps alive across the awaits
    // below.
    const QuestLocationInitialState::QuestInitialState* activeEntry = nullptr;
    for (const auto& entry : chain->quests) {
        if (const auto data = entry.data.Get(); data && !activeQuestId.empty() && data->Id() == activeQuestId) {
            activeEntry = &entry;
            break;
        }
    }
    if (!activeQuestId.empty() && activeEntry == nullptr) {
        // The content changed under the save: the chain goes on from its first remaining quest.
        Kestrel::Engine::Debug::LogWarning("Сохранённый активный квест " + activeQuestId +
                                           " не найден в цепочке квестов " + chain->Id());
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        questDataStateRepository->GetLocationState(locationId)->activateQuestId = std::string();
        activeQuestId.clear();
    }

    // The builds are already started, so this waits for the last of them instead of running them
    // one by one. The list has to keep chain order, because nextQuestIndex walks it.
    auto builds = Kestrel::WhenAll(questModelFactory->Create(chain->quests, activeQuestId, locationId));
    std::vector<std::shared_ptr<QuestModel>> models = co_await builds;
    // These models are not in remainingQuests yet, so a cancelled run has to stop them itself.
    if (token.IsCancellationRequested()) {
        StopAll(models);
        co_return;
    }
    remainingQuests = std::move(models);
    for (const auto& quest : remainingQuests) {
        // Either flag is enough to start the completion tracker now, so that progress counts
        // before the quest's turn comes.
        if (quest->Data()->hasRetroactiveActivation || quest->Data()->hasRetroactiveCompletion) {
            TrackInactiveQuest(quest);
        }
    }

    bool restored = false;
    if (activeEntry != nullptr) {
        const std::shared_ptr<QuestData> data = activeEntry->data.Get();
        // The record can say completed while the id is still marked active. The mark is then
        // cleared below and the chain takes its next quest.
        if (questModelFactory->IsNotComplete(*data, locationId)) {
            auto build = questModelFactory->CreateActive(*activeEntry, locationId);
            std::shared_ptr<QuestModel> active = co_await build;
            if (token.IsCancellationRequested()) {
                StopAll(remainingQuests);
                StopAll({active});
                remainingQuests.clear();
                co_return;
            }
            // Restored, not newly activated: activatedNow is false, no quest start is sent and
            // SetupTime is not called, so the elapsed time goes on from the stored start.
            TrackQuestCompletion(active, true, false);
            // The active quest was left out of remainingQuests, so index 0 is the first quest to
            // offer after it.
            nextQuestIndex = 0;
            restored = true;
        } else {
            Batch batch(questDataStateRepository->PrepareBatchUpdate());
            questDataStateRepository->GetLocationState(locationId)->activateQuestId = std::string();
        }
    }
    if (!restored) {
        nextQuestIndex = 0;
        TrackNextQuestActivation(true);
    }

    // Set after the first quest is tracked, because OnActivationUpdated takes a false value to
    // mean that initialization is still running.
    isInitialized = true;
    initialization.reset();
    onInitialized.Raise(currentQuest);
    // Opened last, when the trackers and their handlers are in place.
    questEventHandler->Initialize();
}

// Takes the next quest in line and waits for its activation. With three remaining quests the index
// goes 0, 1, 2; a fourth call finds 3 >= 3 and returns without touching currentQuest.
void QuestService::TrackNextQuestActivation(bool initial) {
    if (nextQuestIndex >= remainingQuests.size()) {
        return;
    }
    const std::shared_ptr<QuestModel> quest = remainingQuests[nextQuestIndex++];
    // Nothing to wait for, so the quest goes straight to completion tracking. SetupTime runs after
    // that call, hence true for activatedNow: a quest completing inside it has no clock of its own
    // yet.
    if (quest->IsActivated()) {
        TrackQuestCompletion(quest, initial, true);
        SetupTime();
        analyticEventsSender->SendQuestStart(quest->Id());
        return;
    }
    // A quest not yet activated must have an activation tracker. The model from CreateActive has
    // none, but it is not put in remainingQuests and so never gets here.
    Trackers::IProgressTracker& tracker = *quest->ActivationTracker();
    Subscriptions& subs = SubscriptionsOf(*quest);
    // Subscribed before the start, so that a tracker finishing as it starts is heard.
    const std::weak_ptr<QuestModel> weak = quest;
    // The check keeps a quest from getting a second handler, and the weak pointer keeps the
    // handler from prolonging the quest's life.
    if (!subs.activationUpdated) {
        subs.activationUpdated = tracker.AddOnUpdated([this, weak, initial] {
            if (auto held = weak.lock()) {
                OnActivationUpdated(held, initial);
            }
        });
    }
    if (!subs.activationSave) {
        subs.activationSave = tracker.AddOnSaveRequested([this] { onSaveRequested.Raise(); });
    }
    (void)tracker.TryStartTracking();
}

void QuestService::OnActivationUpdated(const std::shared_ptr<QuestModel>& quest, bool initial) {
    Trackers::IProgressTracker& tracker = *quest->ActivationTracker();
    {
        // The inner scope disposes the batch before TrackQuestCompletion opens it again.
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        batch->GetQuest(locationId, quest->Id()).activationProgress = tracker.Progress();
    }
    if (!quest->IsActivated()) {
        return;
    }
    Subscriptions& subs = SubscriptionsOf(*quest);
    // Taken off before going on, so a further update of this tracker cannot activate the quest
    // twice. std::exchange empties the stored handle, and Unsubscribe then skips it.
    if (subs.activationUpdated) {
        tracker.RemoveOnUpdated(std::exchange(subs.activationUpdated, {}));
    }
    if (subs.activationSave) {
        tracker.RemoveOnSaveRequested(std::exchange(subs.activationSave, {}));
    }
    // Initial only while Initialize itself runs.
    TrackQuestCompletion(quest, initial && !isInitialized, true);
    SetupTime();
    analyticEventsSender->SendQuestStart(quest->Id());
}

// Makes the quest current, then either reports it completed or follows its completion tracker.
// initial is only passed on to the listeners; activatedNow decides whether times are measured.
void QuestService::TrackQuestCompletion(const std::shared_ptr<QuestModel>& quest, bool initial, bool activatedNow) {
    currentQuest = quest;
    logger->LogQuestActivation(quest->Id(), questChain->Id());
    // A retroactive tracker may have finished the quest before its turn. Completion is reported
    // here in that case, since the retroactive handler only stores progress.
    if (quest->IsCompleted()) {
        OnQuestCompleted(quest, activatedNow);
    } else {
        {
            // Closed before the tracker starts: one that finishes at once calls
            // OnCompletionUpdated from inside TryStartTracking, which opens the batch again.
            Batch batch(questDataStateRepository->PrepareBatchUpdate());
            questDataStateRepository->GetLocationState(locationId)->activateQuestId = quest->Id();
        }
        Trackers::IProgressTracker& tracker = quest->CompletionTracker();
        Subscriptions& subs = SubscriptionsOf(*quest);
        const std::weak_ptr<QuestModel> weak = quest;
        if (!subs.completionUpdated) {
            subs.completionUpdated = tracker.AddOnUpdated([this, weak] {
                if (auto held = weak.lock()) {
                    // Updates of a quest that is no longer current are dropped.
                    if (held == currentQuest) {
                        OnCompletionUpdated(held);
                    }
                }
            });
        }
        ForwardSaves(*quest, subs);
        // Covers just the start call. A tracker finishing inside it reaches OnCompletionUpdated
        // while the flag holds activatedNow; a later update finds false and has its times
        // measured.
        completionStartingAtActivation = activatedNow;
        (void)tracker.TryStartTracking();
        completionStartingAtActivation = false;
    }
    // Raised last and also for a quest that completed above, so a listener cannot assume that the
    // quest is still open.
    onQuestActivated.Raise(quest, initial);
}

void QuestService::OnCompletionUpdated(const std::shared_ptr<QuestModel>& quest) {
    Trackers::IProgressTracker& tracker = quest->CompletionTracker();
    {
        // Stored before completion is looked at, so the record already holds the final progress
        // when OnQuestCompleted runs.
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        batch->GetQuest(locationId, quest->Id()).completionProgress = tracker.Progress();
    }
    if (!quest->IsCompleted()) {
        return;
    }
    Subscriptions& subs = SubscriptionsOf(*quest);
    // Taken off before completion is handled, so that another update cannot report it a second
    // time.
    if (subs.completionUpdated) {
        tracker.RemoveOnUpdated(std::exchange(subs.completionUpdated, {}));
    }
    StopForwardingSaves(*quest, subs);
    // Finished while its tracker started on the activation path: no time was counted for it.
    OnQuestCompleted(quest, completionStartingAtActivation);
}

// Follows completion for a quest whose turn has not come. On completion the handler only stores
// progress and takes itself off; analytics and log wait until TrackQuestCompletion finds the quest
// completed.
void QuestService::TrackInactiveQuest(const std::shared_ptr<QuestModel>& quest) {
    if (quest->IsCompleted()) {
        return;
    }
    Trackers::IProgressTracker& tracker = quest->CompletionTracker();
    Subscriptions& subs = SubscriptionsOf(*quest);
    const std::weak_ptr<QuestModel> weak = quest;
    if (!subs.retroactiveUpdated) {
        // Does not look at currentQuest. A quest that becomes current meanwhile has both this
        // handler and completionUpdated on its tracker, and both store the same progress.
        subs.retroactiveUpdated = tracker.AddOnUpdated([this, weak] {
            auto held = weak.lock();
            if (!held) {
                return;
            }
            Trackers::IProgressTracker& own = held->CompletionTracker();
            {
                Batch batch(questDataStateRepository->PrepareBatchUpdate());
                batch->GetQuest(locationId, held->Id()).completionProgress = own.Progress();
            }
            if (held->IsCompleted()) {
                Subscriptions& mine = SubscriptionsOf(*held);
                if (mine.retroactiveUpdated) {
                    own.RemoveOnUpdated(std::exchange(mine.retroactiveUpdated, {}));
                }
                StopForwardingSaves(*held, mine);
            }
        });
    }
    ForwardSaves(*quest, subs);
    (void)tracker.TryStartTracking();
}

void QuestService::ForwardSaves(QuestModel& quest, Subscriptions& subs) {
    // The retroactive and the current-quest path both come here; the check leaves one handler, so
    // a save request is not forwarded twice.
    if (!subs.completionSave) {
        subs.completionSave = quest.CompletionTracker().AddOnSaveRequested([this] { onSaveRequested.Raise(); });
    }
}

void QuestService::StopForwardingSaves(QuestModel& quest, Subscriptions& subs) {
    if (subs.completionSave) {
        quest.CompletionTracker().RemoveOnSaveRequested(std::exchange(subs.completionSave, {}));
    }
}

void QuestService::Unsubscribe(QuestModel& quest) {
    // Uses find because SubscriptionsOf would insert an empty entry for a quest that has none.
    const auto found = subscriptions.find(&quest);
    if (found == subscriptions.end()) {
        return;
    }
    Subscriptions& subs = found->second;
    // Null for a quest built as the active one.
    if (Trackers::IProgressTracker* activation = quest.ActivationTracker()) {
        if (subs.activationUpdated) {
            activation->RemoveOnUpdated(subs.activationUpdated);
        }
        if (subs.activationSave) {
            activation->RemoveOnSaveRequested(subs.activationSave);
        }
    }
    Trackers::IProgressTracker& completion = quest.CompletionTracker();
    if (subs.completionUpdated) {
        completion.RemoveOnUpdated(subs.completionUpdated);
    }
    if (subs.retroactiveUpdated) {
        completion.RemoveOnUpdated(subs.retroactiveUpdated);
    }
    if (subs.completionSave) {
        completion.RemoveOnSaveRequested(subs.completionSave);
    }
    // The key is the model's address, so the entry has to go while the model lives; a later model
    // at that address would inherit its handles.
    subscriptions.erase(found);
}

// Skips null entries and leaves the list itself for the caller to clear.
void QuestService::StopAll(const std::vector<std::shared_ptr<QuestModel>>& quests) {
    for (const auto& quest : quests) {
        if (quest) {
            quest->StopTracking();
            Unsubscribe(*quest);
        }
    }
}

// Called on both activation paths but not when a saved quest is restored.
void QuestService::SetupTime() { questDataStateRepository->GetLocationState(locationId)->SetupTime(); }

// Reports the completion but pays nothing; the quest stays current until CollectReward.
void QuestService::OnQuestCompleted(const std::shared_ptr<QuestModel>& quest, bool activatedNow) {
    const std::shared_ptr<LocationQuestState> state = questDataStateRepository->GetLocationState(locationId);
    // Zero for a quest that completed as it activated, since SetupTime has not run for it and the
    // state holds older times. Otherwise a start at 1000 and a present time of 1090 give a
    // realTime of 90 seconds.
    const float gameTime = activatedNow ? 0.0f : state->gameTimeDuration;
    const float realTime = activatedNow ? 0.0f : static_cast<float>(NowSeconds() - state->startQuestRealTime);
    analyticEventsSender->SendQuestComplete(quest->Id(), gameTime, realTime);
    // Named locals, because the logger is handed their addresses.
    const std::vector<Items::CountedItem> instant = quest->Data()->InstantReward();
    const std::vector<Items::CountedItem> complete = quest->Data()->CompleteReward();
    logger->LogQuestCompletion(quest->Id(), currentQuest ? currentQuest->Id() : std::string(), &instant, &complete);
    bool chainDone = !questChain->quests.empty();
    for (const auto& entry : questChain->quests) {
        const auto data = entry.data.Get();
        bool found = false;
        for (const auto& remaining : remainingQuests) {
            if (data && remaining->Id() == data->Id() && remaining->IsCompleted()) {
                found = true;
                break;
            }
        }
        if (!found) {
            chainDone = false;
            break;
        }
    }
    if (chainDone) {
        logger->LogQuestChainCompletion(questChain->Id(), quest->Id());
    }
}

// Hands the items on at each call; Dispose checks IsInstantRewardCollected before calling.
void QuestService::CollectInstantReward(const std::shared_ptr<QuestModel>& quest) {
    if (!quest) {
        return;
    }
    if (hudInventoryDelayService) {
        hudInventoryDelayService->AddItems(quest->InstantReward(), Items::ItemSourceType::QuestReward, quest->Id());
    }
    {
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        const std::shared_ptr<LocationQuestState> state = questDataStateRepository->GetLocationState(locationId);
        if (state->activateQuestId == quest->Id()) {
            state->activateQuestId = std::string();
        }
        batch->GetQuest(locationId, quest->Id()).isInstantRewardCollected = true;
    }
    // The record was marked above; the model carries its own flag, which Dispose reads, so both
    // have to change together.
    quest->SetInstantRewardCollected(true);
}

// Ends the quest and moves the chain on. It does not check for completion itself, so that is up to
// the caller.
void QuestService::CollectReward(const std::shared_ptr<QuestModel>& quest) {
    if (!quest) {
        return;
    }
    if (hudInventoryDelayService) {
        hudInventoryDelayService->AddItems(quest->CompleteReward(), Items::ItemSourceType::QuestReward, quest->Id());
    }
    world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame(Audio::PlayFeedbackEvent{Audio::FeedbackActionType::Quest});
    {
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        const std::shared_ptr<LocationQuestState> state = questDataStateRepository->GetLocationState(locationId);
        if (state->activateQuestId == quest->Id()) {
            state->activateQuestId = std::string();
        }
        batch->GetQuest(locationId, quest->Id()).isCompleted = true;
    }
    // Raised after the record is marked completed, so a listener that saves writes the finished
    // state. CurrentQuest still returns this quest during the event if it was current.
    onQuestFinished.Raise();
    // Finished: its trackers hear nothing more.
    quest->StopTracking();
    Unsubscribe(*quest);
    if (currentQuest == quest) {
        currentQuest.reset();
    }
    TrackNextQuestActivation(false);
}

// Meant for ids of the running chain. With q1 saved as completed and q2 and q3 remaining, q1 is in
// neither place searched and gives true.
bool QuestService::IsQuestCompleted(const std::string& questId) const {
    // Asked first, because a restored active quest is missing from remainingQuests.
    if (currentQuest && currentQuest->Id() == questId) {
        return currentQuest->IsCompleted();
    }
    for (const auto& quest : remainingQuests) {
        if (quest->Id() == questId) {
            return quest->IsCompleted();
        }
    }
    // Quests saved as completed get no model, so an id not found counts as completed. The same
    // answer comes for an unknown id, or while no quests are loaded.
    return true;
}

// Ends the visit in order: stop trackers, store progress, pay a completed quest, then clear. A
// second call returns at the check below.
void QuestService::Dispose() {
    CancelInitialization();
    // A start still in progress has only been cancelled; its coroutine stops its own models when
    // it resumes.
    if (!isInitialized) {
        return;
    }
    std::vector<std::shared_ptr<QuestModel>> quests = remainingQuests;
    for (const auto& quest : quests) {
        quest->StopTracking();
    }
    if (currentQuest) {
        currentQuest->StopTracking();
    }
    {
        // Has to close before the collection below, which opens the batch for itself.
        Batch batch(questDataStateRepository->PrepareBatchUpdate());
        for (const auto& quest : quests) {
            QuestObjectState& record = batch->GetQuest(locationId, quest->Id());
            // An activated quest is skipped: its final activation progress was stored by
            // OnActivationUpdated, and it may have no tracker to ask.
            if (quest->Data()->hasRetroactiveActivation && !quest->IsActivated()) {
                record.activationProgress = quest->ActivationTracker()->Progress();
            }
            if (quest->Data()->hasRetroactiveCompletion && !quest->IsCompleted()) {
                record.completionProgress = quest->CompletionTracker().Progress();
            }
        }
        if (currentQuest) {
            batch->GetQuest(locationId, currentQuest->Id()).completionProgress =
                currentQuest->CompletionTracker().Progress();
        }
    }
    // Leaving the stage pays what the player left unclaimed; the application ending does not: the
    // quest stays completed and current in the save, for the next run to resume.
    if (currentQuest && currentQuest->IsCompleted() && !applicationQuitting) {
        // A copy, because CollectReward takes a reference and resets currentQuest; passing the
        // member would empty its own argument midway.
        const std::shared_ptr<QuestModel> left = currentQuest;
        if (!left->IsInstantRewardCollected()) {
            CollectInstantReward(left);
        }
        CollectReward(left);
    }
    // What that collection started (the next quest's trackers) stops too.
    StopAll(remainingQuests);
    if (currentQuest) {
        StopAll({currentQuest});
    }
    isInitialized = false;
    currentQuest.reset();
    nextQuestIndex = 0;
    remainingQuests.clear();
    subscriptions.clear();
    // Comes after the last write, since it makes the repository forget its cached chunk.
    questDataStateRepository->Dispose();
    questEventHandler->Dispose();
}

}  // namespace Cobbleton::Quest
