/*
 * Drives the quest panel from the quest service's events and from the active quest's completion
 * tracker. SetActiveQuest is where a quest enters the view: it shows either the progress or the
 * completed state and, if asked, starts a show-me. Tracker updates then lead to RefreshProgress
 * or, once the quest is completed, to ShowCompletion, which may call back into the service and so
 * clear the view. Show-me runs as a coroutine on its own copies of the services it needs.
 * Subscriptions have to be removed before the service or quest they belong to is replaced.
 */
#include "ui/hud/QuestView.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "quests/IQuestService.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/PermanentHintComponent.h"
#include "stages/StageTokenSource.h"
#include "stages/components/IsLoadingFlag.h"
#include "ui/hud/HudVFXPlayer.h"
#include "ui/lockers/Lockers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using Quest::QuestModel;

void QuestView::DeclareFields(Kestrel::Engine::FieldList<QuestView>& fields) {
    fields.Add("inProgressContainer", &QuestView::inProgressContainer)
        .Add("completedView", &QuestView::completedView)
        .Add("icon", &QuestView::icon)
        .Add("progressCounter", &QuestView::progressCounter)
        .Add("slider", &QuestView::slider)
        .Add("headerLabel", &QuestView::headerLabel)
        .Add("infoLabel", &QuestView::infoLabel)
        .Add("onQuestActivated", &QuestView::onQuestActivated)
        .Add("onProgressUpdated", &QuestView::onProgressUpdated)
        .Add("onCompleted", &QuestView::onCompleted)
        .Add("hintVfx", &QuestView::hintVfx)
        .Add("completeVfx", &QuestView::completeVfx)
        .Method("ShowHint", &QuestView::ShowHint)
        .Method("CollectReward", &QuestView::CollectReward);
}

void QuestView::Construct(std::shared_ptr<Quest::IQuestService> quests, std::shared_ptr<Quest::IHintService> hints,
                          std::shared_ptr<Quest::HintSettings> settings,
                          std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                          std::shared_ptr<App::ILogger> log, std::shared_ptr<IHudVFXPlayer> vfx,
                          std::shared_ptr<Stages::IStageTokenProvider> stageToken,
                          std::shared_ptr<Locker::JoystickLocker> joystick, std::shared_ptr<Ecs::ICobbleWorld> w) {
    // Has to run before questService is overwritten, because the old subscriptions can only be
    // removed from the service that issued them.
    Unsubscribe();
    questService = std::move(quests);
    hintService = std::move(hints);
    hintSettings = std::move(settings);
    analyticEventsSender = std::move(analytics);
    logger = std::move(log);
    hudVFXPlayer = std::move(vfx);
    stageTokenProvider = std::move(stageToken);
    joystickLocker = std::move(joystick);
    world = std::move(w);
    // Starts from an empty panel, so a quest left from an earlier Construct does not stay on
    // display.
    ClearQuest();
    showMeToken.CancelAndReload(StageToken());
    Subscribe();
    if (questService) {
        // A quest activated before Subscribe raised its event too early for this view, so it is
        // fetched here. It is shown without an automatic show-me.
        if (auto current = questService->CurrentQuest()) {
            SetActiveQuest(current, false);
        }
    }
}

// Without a provider this gives a default token.
Kestrel::CancellationToken QuestView::StageToken() const {
    return stageTokenProvider ? stageTokenProvider->Token() : Kestrel::CancellationToken{};
}

void QuestView::Subscribe() {
    if (!questService || subscribed) {
        return;
    }
    initializedSubscription =
        questService->OnInitialized().Add([this](std::shared_ptr<QuestModel> quest) { OnInitialized(quest); });
    activatedSubscription = questService->OnQuestActivated().Add(
        [this](std::shared_ptr<QuestModel> quest, bool initial) { OnQuestActivated(quest, initial); });
    finishedSubscription = questService->OnQuestFinished().Add([this] { OnQuestFinished(); });
    hintRequestedSubscription = questService->OnHintRequested().Add([this] { Play(hintVfx.Get()); });
    subscribed = true;
}

// Also lets go of the quest's tracker, whose callback holds a raw pointer to this view just as the
// service callbacks do.
void QuestView::Unsubscribe() {
    if (subscribed && questService) {
        questService->OnInitialized().Remove(initializedSubscription);
        questService->OnQuestActivated().Remove(activatedSubscription);
        questService->OnQuestFinished().Remove(finishedSubscription);
        questService->OnHintRequested().Remove(hintRequestedSubscription);
    }
    subscribed = false;
    StopTrackingQuest();
}

void QuestView::OnDestroy() {
    Unsubscribe();
    showMeToken.Cancel();
}

void QuestView::StopTrackingQuest() {
    // Needs activeQuest to still be the quest that was subscribed to. That is why ClearQuest and
    // SetActiveQuest call this before they change the pointer.
    if (tracking && activeQuest) {
        activeQuest->CompletionTracker().RemoveOnUpdated(trackerSubscription);
    }
    tracking = false;
}

void QuestView::ClearQuest() {
    StopTrackingQuest();
    // Noted before the reset, so that "cleared" is raised only when a quest really went away and
    // not on each clearing of an empty panel.
    const bool hadQuest = activeQuest != nullptr;
    activeQuest.reset();
    if (auto* o = inProgressContainer.Get()) {
        o->SetActive(false);
    }
    if (auto* o = completedView.Get()) {
        o->SetActive(false);
    }
    if (hadQuest) {
        OnShown.Raise("cleared");
    }
}

void QuestView::OnInitialized(const std::shared_ptr<QuestModel>& currentQuest) {
    // Only the absence of a quest matters here; a quest that exists reaches the panel through
    // Construct or OnQuestActivated.
    if (!currentQuest) {
        ClearQuest();
    }
}

void QuestView::OnQuestActivated(const std::shared_ptr<QuestModel>& quest, bool isInitialQuest) {
    if (!quest) {
        return;
    }
    const Quest::QuestData& data = *quest->Data();
    if (isInitialQuest) {
        // For the first quest, the quest's own flag counts only if it overrides the settings.
        // Otherwise showMeOnStart decides, and missing settings mean no show-me.
        const bool showMe = data.overrideHintSettingsShowMe ? data.showMeOnActive
                                                            : (hintSettings && hintSettings->showMeOnStart);
        SetActiveQuest(quest, showMe);
        return;
    }
    // Later quests follow their own flag alone, and only they play the activation effect.
    SetActiveQuest(quest, data.showMeOnActive);
    if (hudVFXPlayer) {
        hudVFXPlayer->PlayVFX(quest->ActivationVFX().get(), IHudVFXPlayer::Type::QuestActivation);
    }
}

void QuestView::OnQuestFinished() {
    Play(completeVfx.Get());
    ClearQuest();
}

// Puts a quest on the panel. The quest must not be null; the callers check that.
void QuestView::SetActiveQuest(const std::shared_ptr<QuestModel>& quest, bool shouldTryShowMe) {
    StopTrackingQuest();
    activeQuest = quest;
    GetGameObject().SetActive(true);
    // An already completed quest skips the tracker, texts and show-me and goes straight to the
    // completed view, where its rewards may be collected at once.
    if (quest->IsCompleted()) {
        ShowCompletion();
        return;
    }
    trackerSubscription = quest->CompletionTracker().AddOnUpdated([this] { CheckCompletion(); });
    tracking = true;
    if (auto* o = inProgressContainer.Get()) {
        o->SetActive(true);
    }
    if (auto* o = completedView.Get()) {
        o->SetActive(false);
    }
    if (auto* image = icon.Get()) {
        image->SetSprite(quest->Icon());
    }
    const Quest::QuestData& data = *quest->Data();
    if (auto* label = headerLabel.Get()) {
        label->SetStringReference(data.chapter);
    }
    if (auto* label = infoLabel.Get()) {
        label->SetStringReference(data.description);
    }
    // Fills counter and slider now; without it they would keep the previous quest's values until
    // the first tracker update.
    RefreshProgress();
    onQuestActivated.Invoke();
    // disableShowMe wins over any wish to show. Both false arguments keep an automatic show-me
    // from asking for the not-found message and from using the permanent hint's target.
    if (shouldTryShowMe && !data.disableShowMe) {
        StartShowMe(false, false);
    }
}

// Reads activeQuest without a check, so callers make sure that it is set.
void QuestView::RefreshProgress() {
    const auto& tracker = activeQuest->CompletionTracker();
    const std::string text = tracker.ProgressText();
    if (auto* counter = progressCounter.Get()) {
        counter->SetText(text);
    }
    if (auto* s = slider.Get()) {
        s->SetValue(tracker.NormalizedValue());
    }
    OnShown.Raise(activeQuest->Id() + " " + text);
}

void QuestView::CheckCompletion() {
    if (!activeQuest) {
        return;
    }
    if (!activeQuest->IsCompleted()) {
        RefreshProgress();
        onProgressUpdated.Invoke();
        return;
    }
    // Ends a hint that still leads to the finished goal, and readies a new token for the next
    // quest. Tracking stops before ShowCompletion, so later tracker updates cannot show the
    // completion or collect again.
    showMeToken.CancelAndReload(StageToken());
    StopTrackingQuest();
    ShowCompletion();
}

void QuestView::ShowCompletion() {
    if (auto* o = completedView.Get()) {
        o->SetActive(true);
    }
    if (auto* o = inProgressContainer.Get()) {
        o->SetActive(false);
    }
    // Raised before the collecting below, after which activeQuest may already be empty.
    OnShown.Raise(activeQuest->Id() + " completed");
    onCompleted.Invoke();
    // The service may finish the quest (and clear this view) while it collects.
    const auto quest = activeQuest;
    if (questService && !quest->IsInstantRewardCollected()) {
        questService->CollectInstantReward(quest);
    }
    // Reads the local copy for the same reason: collecting the instant reward may have cleared
    // activeQuest.
    if (questService && quest->Data()->isAutoCompleted) {
        questService->CollectReward(quest);
    }
}

void QuestView::CollectReward() {
    // Does nothing until the quest is completed. The local copy keeps the quest alive if the
    // service clears this view during the call.
    if (activeQuest && activeQuest->IsCompleted() && questService) {
        const auto quest = activeQuest;
        questService->CollectReward(quest);
    }
}

void QuestView::ShowHint() {
    if (!activeQuest || activeQuest->IsCompleted()) {
        return;
    }
    if (logger) {
        logger->LogMessage("UI: Тап по шоу ми");
    }
    // Comes before the disableShowMe test, so a tap is reported even for quests that show nothing.
    if (analyticEventsSender) {
        analyticEventsSender->SendQuestTrack(activeQuest->Id());
    }
    if (!activeQuest->Data()->disableShowMe) {
        StartShowMe(true, true);
    }
}

void QuestView::StartShowMe(bool shouldShowNotFoundMessage, bool shouldShowCurrent) {
    // A token that is still valid is kept, so a new show-me does not cancel the one before it
    // through the token.
    if (!showMeToken.IsValid()) {
        showMeToken.CancelAndReload(StageToken());
    }
    showMe.emplace(TryShowHint(activeQuest, shouldShowNotFoundMessage, shouldShowCurrent, StageToken(),
                               showMeToken.Token()));
}

// Waits for the world, optionally locks input, then shows either the permanent hint's current
// target or the targets found for the quest's completion condition.
Kestrel::Task<void> QuestView::TryShowHint(std::shared_ptr<QuestModel> quest, bool shouldShowNotFoundMessage,
                                           bool shouldShowCurrent, Kestrel::CancellationToken stageToken,
                                           Kestrel::CancellationToken token) {
    // Copies: the view may be gone before the hint ends.
    auto w = world;
    auto hints = hintService;
    auto locker = joystickLocker;
    if (!w || !hints || !quest) {
        co_return;
    }
    auto& loading = w->Get().Filter().With<Stages::IsLoadingFlag>().Build();
    // Looks again each frame until the world is ready and no entity carries the loading flag. If
    // the stage token is cancelled, the wait reports it as true and the coroutine ends without
    // showing anything.
    while (!w->IsWorldReady() || !loading.IsEmpty()) {
        if (co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, stageToken).SuppressCancellation()) {
            co_return;
        }
    }
    const Quest::QuestData& data = *quest->Data();
    std::shared_ptr<Kestrel::IDisposable> lock;
    // Taken only after the wait, so loading does not hold the input locked.
    if (data.lockInputDuringShowMe && locker) {
        lock = locker->LockInput();
    }
    // Disposes the lock on every way out, early returns included. It refers to the variable above
    // and is declared after it, so it is destroyed first, while the lock still exists.
    struct Release {
        std::shared_ptr<Kestrel::IDisposable>& lock;
        ~Release() {
            if (lock) {
                lock->Dispose();
            }
        }
    } release{lock};
    // Only a tap on the button passes shouldShowCurrent as true.
    if (shouldShowCurrent && data.showArrow) {
        auto& ecs = w->Get();
        auto& holders = ecs.Filter().With<Quest::PermanentHintComponent>().Build();
        auto& stash = ecs.GetStash<Quest::PermanentHintComponent>();
        for (auto entity : holders) {
            const auto* hint = stash.TryGet(entity);
            if (hint != nullptr && ecs.IsAlive(hint->currentHintTarget)) {
                auto shown = hints->Show(Quest::WorldTarget{hint->currentHintTarget}, stageToken);
                (void)co_await shown.SuppressCancellation();
                co_return;
            }
            // Only the first holder is looked at. If its target is no longer alive, the search by
            // completion condition below takes over.
            break;
        }
    }
    // Stays empty unless the quest overrides its targets, which keeps "no override" distinct from
    // an override with an empty list.
    std::optional<std::vector<Quest::ShowMeTarget>> targets;
    if (data.useOverrideShowMeId) {
        targets = data.showMeObjects;
    }
    auto shown = hints->TryShow(data.completeConditionData, std::move(targets), shouldShowNotFoundMessage,
                                data.showArrow, token);
    (void)co_await shown.SuppressCancellation();
}

void QuestView::Play(Kestrel::Engine::Animator* animator) {
    // A missing animator is skipped, so the effects are optional. One that is set needs a trigger
    // named "Play".
    if (animator != nullptr) {
        animator->SetTrigger("Play");
    }
}

}  // namespace Cobbleton::Ui
