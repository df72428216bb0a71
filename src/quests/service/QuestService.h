/*
 * Keeps one chain run at a time together with the state its callbacks share. Initialize starts a
 * run and Dispose ends it; in between, listeners follow the events and CollectReward moves the
 * chain on. The private methods pass a quest from activation to completion and then turn to the
 * next one. Tracker handlers are recorded per quest, so that they can be taken off before a model
 * or the service goes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "quests/IQuestService.h"
#include "quests/data/QuestModel.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Ui {
class HUDInventoryDelayService;
}

namespace Cobbleton::Cheats {
class QuestServiceDebug;
}

namespace Cobbleton::Quest {

class QuestEventHandler;
class QuestModelFactory;
class IQuestDataStateRepository;

// Runs the chain of the stage the player is in: activates its quests one after another in chain
// order, follows the current quest's completion, pays its rewards when asked and keeps the saved
// quest state. The quest event bus opens at the end of a successful initialization.
class QuestService final : public IQuestService {
public:
    using Interfaces = Kestrel::Di::Types<IQuestService, Kestrel::IDisposable>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<QuestModelFactory>, std::shared_ptr<QuestEventHandler>,
                            std::shared_ptr<IQuestDataStateRepository>, std::shared_ptr<Ui::HUDInventoryDelayService>,
                            std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
                            std::shared_ptr<App::ILogger>>;
    QuestService(std::shared_ptr<QuestModelFactory> questModelFactory, std::shared_ptr<QuestEventHandler> questEventHandler,
                 std::shared_ptr<IQuestDataStateRepository> questDataStateRepository,
                 std::shared_ptr<Ui::HUDInventoryDelayService> hudInventoryDelayService,
                 std::shared_ptr<Ecs::ICobbleWorld> world,
                 std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                 std::shared_ptr<App::ILogger> logger);
    ~QuestService() override;

    // Carries the current quest, or null when the stage has no chain or no quest is active yet.
    Kestrel::Event<std::shared_ptr<QuestModel>>& OnInitialized() override { return onInitialized; }
    // The bool is true for a quest activated or restored while initialization is still running,
    // and false for later ones.
    Kestrel::Event<std::shared_ptr<QuestModel>, bool>& OnQuestActivated() override { return onQuestActivated; }
    Kestrel::Event<>& OnQuestFinished() override { return onQuestFinished; }
    Kestrel::Event<>& OnHintRequested() override { return onHintRequested; }
    Kestrel::Event<>& OnSaveRequested() override { return onSaveRequested; }
    // Stays false until the models are built and the first quest is being tracked; Dispose sets it
    // back.
    bool IsInitialized() const override { return isInitialized; }
    std::shared_ptr<QuestModel> CurrentQuest() const override { return currentQuest; }
    void Initialize(const std::shared_ptr<QuestLocationInitialState>& questState,
                    const std::string& locationId) override;
    bool IsQuestCompleted(const std::string& questId) const override;
    void CollectReward(const std::shared_ptr<QuestModel>& quest) override;
    void CollectInstantReward(const std::shared_ptr<QuestModel>& quest) override;
    void RequestHint() override { onHintRequested.Raise(); }
    void Dispose() override;

    // The quests still to do, in chain order (the current one may be among them).
    const std::vector<std::shared_ptr<QuestModel>>& RemainingQuests() const { return remainingQuests; }

private:
    // The console's quest commands reach the chain's state through it.
    friend class Cheats::QuestServiceDebug;

    // The service's handlers on one quest's trackers.
    struct Subscriptions {
        // An empty handle means that no handler is attached; it is tested before adding and before
        // removing.
        Kestrel::EventSubscription activationUpdated;
        Kestrel::EventSubscription activationSave;
        Kestrel::EventSubscription completionUpdated;
        // Shared by the early and the current-quest tracking, so one handler serves both.
        Kestrel::EventSubscription completionSave;
        // Separate from completionUpdated, because a quest tracked early and then made current
        // holds both.
        Kestrel::EventSubscription retroactiveUpdated;
    };

    // Chain, id and token come by value: the coroutine can go on after Initialize has returned,
    // when references to its arguments might be gone.
    Kestrel::Task<void> InitializeAsync(std::shared_ptr<QuestLocationInitialState> chain, std::string locationId,
                                        Kestrel::CancellationToken token);
    Kestrel::Task<void> RunInitialization(std::shared_ptr<QuestLocationInitialState> chain, std::string locationId,
                                          Kestrel::CancellationToken token);
    void CancelInitialization();
    void TrackNextQuestActivation(bool initial);
    void OnActivationUpdated(const std::shared_ptr<QuestModel>& quest, bool initial);
    // activatedNow is false for a quest restored from the save, whose times go on counting.
    void TrackQuestCompletion(const std::shared_ptr<QuestModel>& quest, bool initial, bool activatedNow);
    void OnCompletionUpdated(const std::shared_ptr<QuestModel>& quest);
    void TrackInactiveQuest(const std::shared_ptr<QuestModel>& quest);
    void OnQuestCompleted(const std::shared_ptr<QuestModel>& quest, bool activatedNow);
    void ForwardSaves(QuestModel& quest, Subscriptions& subscriptions);
    void StopForwardingSaves(QuestModel& quest, Subscriptions& subscriptions);
    void Unsubscribe(QuestModel& quest);
    void SetupTime();
    void StopAll(const std::vector<std::shared_ptr<QuestModel>>& quests);
    // Adds an empty entry on first use. The reference survives the adding of other quests, since
    // unordered_map does not move its elements on a rehash, but not the erase in Unsubscribe.
    Subscriptions& SubscriptionsOf(const QuestModel& quest) { return subscriptions[&quest]; }

    std::shared_ptr<QuestModelFactory> questModelFactory;
    std::shared_ptr<QuestEventHandler> questEventHandler;
    std::shared_ptr<IQuestDataStateRepository> questDataStateRepository;
    std::shared_ptr<Ui::HUDInventoryDelayService> hudInventoryDelayService;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<App::ILogger> logger;

    // Finished quests are not removed during a visit; nextQuestIndex marks how far the chain has
    // come.
    std::vector<std::shared_ptr<QuestModel>> remainingQuests;
    // Already past the quest being activated: at 2, the quests at 0 and 1 have had their turn.
    std::size_t nextQuestIndex = 0;
    // Set when a run starts; the handlers use it to find their records, so it must not change
    // while trackers run.
    std::string locationId;
    std::shared_ptr<QuestLocationInitialState> questChain;
    bool isInitialized = false;
    // Null from CollectReward until the next activation. A restored active quest is held here
    // without being in remainingQuests.
    std::shared_ptr<QuestModel> currentQuest;
    // While the current quest's completion tracker starts on the activation path.
    bool completionStartingAtActivation = false;
    // Keyed by address without owning the model, so an entry has to be erased before its model is
    // released.
    std::unordered_map<const QuestModel*, Subscriptions> subscriptions;
    // Set once the application ends (then Dispose pays nothing).
    bool applicationQuitting = false;
    // Null when the service was built without a current runtime. Not owned, hence the runtime
    // check in the destructor.
    Kestrel::Event<>* quittingEvent = nullptr;
    Kestrel::EventSubscription quitSubscription;
    // The initialization in progress; cancelled by Dispose and by a newer Initialize.
    std::optional<Kestrel::CancellationTokenSource> initialization;

    Kestrel::Event<std::shared_ptr<QuestModel>> onInitialized;
    Kestrel::Event<std::shared_ptr<QuestModel>, bool> onQuestActivated;
    Kestrel::Event<> onQuestFinished;
    Kestrel::Event<> onHintRequested;
    // Passes on the save requests of the trackers; the saving itself is left to the listeners.
    Kestrel::Event<> onSaveRequested;
};

}  // namespace Cobbleton::Quest
