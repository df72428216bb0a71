/*
 * Declares the quest panel's scene references, events and state. Construct supplies the services
 * and makes the subscriptions, and OnDestroy undoes them; in between, the service's events and the
 * quest's tracker move the panel from one state to the next. The tap entry points and the
 * automatic show-me share StartShowMe and its token.
 */
#pragma once

#include <memory>
#include <optional>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Animator;
class GameObject;
class Image;
class LocalizeStringEvent;
class Slider;
class Text;
}  // namespace Kestrel::Engine
namespace Cobbleton::Quest {
class HintSettings;
class IHintService;
class IQuestService;
class QuestModel;
}  // namespace Cobbleton::Quest
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Stages {
class IStageTokenProvider;
}
namespace Cobbleton::Locker {
class JoystickLocker;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Ui {

class IHudVFXPlayer;

// The HUD panel of the stage's current quest: icon, texts and progress while it runs, the completed
// view from which the player collects it, and the show-me button. Collects the instant reward (and
// an automatic quest's reward) as soon as the quest shows completed.
class QuestView final : public Kestrel::Engine::Component {
public:
    // "inProgressContainer", "completedView", "icon", "progressCounter", "slider", "headerLabel",
    // "infoLabel", "onQuestActivated", "onProgressUpdated", "onCompleted", "hintVfx", "completeVfx";
    // the methods "ShowHint" and "CollectReward".
    static void DeclareFields(Kestrel::Engine::FieldList<QuestView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<
        std::shared_ptr<Quest::IQuestService>, std::shared_ptr<Quest::IHintService>, std::shared_ptr<Quest::HintSettings>,
        std::shared_ptr<Analytics::IAnalyticEventsSender>, std::shared_ptr<App::ILogger>, std::shared_ptr<IHudVFXPlayer>,
        std::shared_ptr<Stages::IStageTokenProvider>, Kestrel::Di::Optional<Locker::JoystickLocker>,
        std::shared_ptr<Ecs::ICobbleWorld>>;
    // May be called again: it drops the old subscriptions and quest first, then shows the new
    // service's current quest if there is one.
    void Construct(std::shared_ptr<Quest::IQuestService> questService, std::shared_ptr<Quest::IHintService> hintService,
                   std::shared_ptr<Quest::HintSettings> hintSettings,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<App::ILogger> logger, std::shared_ptr<IHudVFXPlayer> hudVFXPlayer,
                   std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider,
                   std::shared_ptr<Locker::JoystickLocker> joystickLocker, std::shared_ptr<Ecs::ICobbleWorld> world);

    // Acts only while a quest is in progress; with no quest or a completed one it does nothing.
    void ShowHint();
    // The counterpart to ShowHint: acts only on a completed quest and leaves clearing the panel to
    // the service's finished event.
    void CollectReward();

    // Null while no quest is shown. This is a reference to the member itself, so copy it before
    // calling anything that may clear the view.
    const std::shared_ptr<Quest::QuestModel>& ActiveQuest() const { return activeQuest; }
    // Whether a show-me of this view still runs.
    bool IsShowingHint() const { return showMe.has_value() && !showMe->IsCompleted(); }

    // This and completedView are switched as a pair: at most one is active once a quest is set,
    // and neither after ClearQuest.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> inProgressContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> completedView;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> progressCounter;
    Kestrel::Engine::Ref<Kestrel::Engine::Slider> slider;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> headerLabel;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> infoLabel;
    // Invoked only for quests that enter the panel in progress; one that is already completed
    // invokes onCompleted instead.
    Kestrel::Engine::EngineEvent<> onQuestActivated;
    // Not invoked for the first display of a quest or for the update that completes it.
    Kestrel::Engine::EngineEvent<> onProgressUpdated;
    Kestrel::Engine::EngineEvent<> onCompleted;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> hintVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> completeVfx;

    // Each change the view shows: "<quest id> <progress text>", "<quest id> completed", "cleared".
    Kestrel::Event<const std::string&> OnShown;

private:
    void OnDestroy() override;

    void Subscribe();
    void Unsubscribe();
    // Leaves the panel's own game object as it is and hides only the two containers.
    void ClearQuest();
    void OnInitialized(const std::shared_ptr<Quest::QuestModel>& currentQuest);
    void OnQuestActivated(const std::shared_ptr<Quest::QuestModel>& quest, bool isInitialQuest);
    void OnQuestFinished();
    // shouldTryShowMe is a request: a completed quest or disableShowMe overrules it.
    void SetActiveQuest(const std::shared_ptr<Quest::QuestModel>& quest, bool shouldTryShowMe);
    void CheckCompletion();
    // Expects activeQuest to be set, and may return with it cleared, because collecting can finish
    // the quest.
    void ShowCompletion();
    void RefreshProgress();
    void StopTrackingQuest();
    void StartShowMe(bool shouldShowNotFoundMessage, bool shouldShowCurrent);
    // Takes the quest as a shared pointer by value, so that the quest and its data outlive a
    // change of activeQuest while the coroutine waits.
    Kestrel::Task<void> TryShowHint(std::shared_ptr<Quest::QuestModel> quest, bool shouldShowNotFoundMessage,
                                    bool shouldShowCurrent, Kestrel::CancellationToken stageToken,
                                    Kestrel::CancellationToken showMeToken);
    Kestrel::CancellationToken StageToken() const;
    static void Play(Kestrel::Engine::Animator* animator);

    std::shared_ptr<Quest::IQuestService> questService;
    std::shared_ptr<Quest::IHintService> hintService;
    std::shared_ptr<Quest::HintSettings> hintSettings;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<IHudVFXPlayer> hudVFXPlayer;
    std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    // Replaced or reset only after StopTrackingQuest, as trackerSubscription belongs to this
    // quest's tracker.
    std::shared_ptr<Quest::QuestModel> activeQuest;
    // Cancelled when the tracked quest completes, on a new Construct and on destruction.
    Kestrel::ReloadableCancellationTokenSource showMeToken{false};
    // Keeps the last task even after it has ended, which is why IsShowingHint asks for completion
    // as well as presence.
    std::optional<Kestrel::Task<void>> showMe;
    Kestrel::EventSubscription initializedSubscription{};
    Kestrel::EventSubscription activatedSubscription{};
    Kestrel::EventSubscription finishedSubscription{};
    Kestrel::EventSubscription hintRequestedSubscription{};
    // Has meaning only while tracking is true.
    Kestrel::EventSubscription trackerSubscription{};
    // Guards against adding the service callbacks twice and against removing ones that were never
    // added.
    bool subscribed = false;
    bool tracking = false;
};

}  // namespace Cobbleton::Ui
