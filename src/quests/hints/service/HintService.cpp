/*
 * Shows a quest hint either by routing to a UI screen or by highlighting a world entity. TryShow
 * waits out a lock, tries the condition's UI address, then asks the factory for a target and
 * passes it to the highlighter. The Show overloads go straight to the world target and do not wait
 * for the lock. HintLocker takes hold of the service through the door keeper when certain quests
 * are activated, and lets go once no window is open.
 */
#include "quests/hints/service/HintService.h"

#include "core/DoorKeeper.h"
#include "platform/async/FrameWaits.h"
#include "quests/IQuestService.h"
#include "quests/conditions/IUiConditionData.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintFactory.h"
#include "quests/hints/IPopupMessage.h"
#include "quests/hints/service/WorldTargetHighlighter.h"
#include "stages/CurrentStageProvider.h"
#include "ui/WindowManager.h"
#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Quest {

HintService::HintService(std::shared_ptr<IHintFactory> factory, std::shared_ptr<WorldTargetHighlighter> highlighter,
                         std::shared_ptr<Ui::IRouterManager> routerManager, std::shared_ptr<HintSettings> settings,
                         std::shared_ptr<IPopupMessage> popup,
                         std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : factory(std::move(factory)),
      highlighter(std::move(highlighter)),
      routerManager(std::move(routerManager)),
      settings(std::move(settings)),
      popup(std::move(popup)),
      stageProvider(std::move(stageProvider)) {
    onHintShown.Add([] {});
}

Kestrel::Task<bool> HintService::TryShow(std::shared_ptr<const Conditions::IConditionData> conditionData,
                                         std::optional<std::vector<ShowMeTarget>> showMeTargets,
                                         bool shouldShowNotFoundMessage, bool isPermanent,
                                         Kestrel::CancellationToken token) {
    if (isLocked) {
        auto unlocked = Kestrel::WaitWhile([this] { return isLocked; }, token);
        co_await unlocked;
    }
    // Points into the coroutine's own copy of the list, so it stays valid across the waits below.
    const std::vector<ShowMeTarget>* targets = showMeTargets ? &*showMeTargets : nullptr;
    // The cast of a null condition gives null, so a missing condition skips this branch and the
    // factory call and ends as not found.
    if (const auto* ui = dynamic_cast<const Hints::IUiConditionData*>(conditionData.get())) {
        const bool isHome = stageProvider && stageProvider->IsHome();
        // A UI condition may give no address; the search then goes on in the world.
        if (std::optional<Ui::RouterDataBuilder> address = ui->GetLocationAddress(isHome, targets)) {
            if (isPermanent) {
                address->AsPermanent(true);
            }
            co_await routerManager->RouteTo(address->Build(), token);
            co_return true;
        }
    }
    std::optional<WorldTarget> target;
    if (conditionData) {
        target = co_await factory->Create(*conditionData, targets, token);
    }
    if (!target) {
        if (shouldShowNotFoundMessage && popup) {
            popup->ShowText(settings->notFoundMessage);
        }
        // Listeners are told about a miss as well, so the event alone does not prove that
        // something was highlighted.
        onHintShown.Raise();
        co_return false;
    }
    co_await Show(*target, token);
    co_return true;
}

Kestrel::Task<void> HintService::Show(WorldTarget target, Kestrel::CancellationToken token) {
    co_await highlighter->Highlight(target, token);
    // Raised after the highlighter's task has finished, and not at all if that task throws.
    onHintShown.Raise();
}

Kestrel::Task<void> HintService::Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) {
    // The factory throws when no target is found, so the highlight is then never started and the
    // exception reaches the caller.
    const WorldTarget target = co_await factory->Create(targets, token);
    co_await Show(target, token);
}

HintLocker::HintLocker(std::shared_ptr<HintService> hintService, std::shared_ptr<Kestrel::DoorKeeper> doorKeeper,
                       std::shared_ptr<IQuestService> questService,
                       std::shared_ptr<Kestrel::Ui::WindowManager> windowManager, Kestrel::CancellationToken sessionToken)
    : hintService(std::move(hintService)),
      doorKeeper(std::move(doorKeeper)),
      questService(std::move(questService)),
      windowManager(std::move(windowManager)),
      sessionToken(std::move(sessionToken)) {}

void HintLocker::Initialize() {
    // The handler captures this locker by raw pointer, so it has to be removed in Dispose before
    // the locker is destroyed.
    activated = questService->OnQuestActivated().Add(
        [this](std::shared_ptr<QuestModel> quest, bool) { OnQuestActivated(quest); });
}

void HintLocker::Dispose() {
    if (activated) {
        questService->OnQuestActivated().Remove(activated);
        // Clearing the handle makes a second Dispose do nothing.
        activated = {};
    }
}

// The caller owns the returned hold and has to dispose it.
std::shared_ptr<Kestrel::IDisposable> HintLocker::LockHints() { return doorKeeper->Lock(hintService); }

void HintLocker::OnQuestActivated(const std::shared_ptr<QuestModel>& quest) {
    if (!quest || !quest->Data()) {
        return;
    }
    const QuestData& data = *quest->Data();
    // With no window open there is nothing to wait for, and no lock is taken.
    if (data.showMeOnActive && data.waitForInactiveUI && windowManager && !windowManager->IsEmpty()) {
        // The task is not awaited. It works only on the pointers and the token passed in, not on
        // members, so it does not depend on the locker staying alive.
        LockWhileWindows(LockHints(), windowManager, sessionToken).Forget();
    }
}

Kestrel::Task<void> HintLocker::LockWhileWindows(std::shared_ptr<Kestrel::IDisposable> hold,
                                                 std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                                 Kestrel::CancellationToken token) {
    // Disposing in a destructor frees the hold on each way out of the coroutine, including an
    // exception or the destruction of its suspended frame.
    struct Release {
        std::shared_ptr<Kestrel::IDisposable> hold;
        ~Release() { hold->Dispose(); }
    } release{std::move(hold)};
    // Cancelling the session ends the wait quietly instead of throwing into a task that nobody
    // awaits, and the hold is released then too.
    auto closed = Kestrel::WaitUntil([windowManager] { return windowManager->IsEmpty(); }, token)
                      .SuppressCancellation();
    co_await closed;
}

}  // namespace Cobbleton::Quest
