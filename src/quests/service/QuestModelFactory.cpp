/*
 * Builds quest models from chain entries and the saved state of a location. Create covers the
 * unfinished quests other than the active one, CreateActive covers the active one, and both end in
 * CreateModel. That coroutine loads the rewards, creates the trackers on the saved progress, loads
 * the optional icon and effect, and then assembles the model. A saved record must exist for a
 * quest before its model is built, because the lookup throws without one.
 */
#include "quests/service/QuestModelFactory.h"

#include "core/assets/IAssetLoader.h"
#include "fx/VFX.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/rendering/Sprite.h"
#include "quests/state/IQuestDataStateRepository.h"
#include "quests/trackers/IProgressTrackerFactory.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Quest {

using Kestrel::Task;

QuestModelFactory::QuestModelFactory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                     std::shared_ptr<IQuestDataStateRepository> repository,
                                     std::shared_ptr<Trackers::IProgressTrackerFactory> trackerFactory,
                                     std::shared_ptr<Ecs::ICobbleWorld> world)
    : assetLoader(std::move(assetLoader)),
      repository(std::move(repository)),
      trackerFactory(std::move(trackerFactory)),
      world(std::move(world)) {}

// Throws if the location has no record for the quest, since GetQuest does not return a default.
bool QuestModelFactory::IsNotComplete(const QuestData& quest, const std::string& locationId) {
    return !repository->GetLocationState(locationId)->GetQuest(quest.Id()).isCompleted;
}

bool QuestModelFactory::IsInstanceRewardCollected(const QuestData& quest, const std::string& locationId) {
    return repository->GetLocationState(locationId)->GetQuest(quest.Id()).isInstantRewardCollected;
}

// Returns one task per quest still to come, in chain order. With A completed, B active and C and D
// open, the result holds tasks for C and D only.
std::vector<Task<std::shared_ptr<QuestModel>>> QuestModelFactory::Create(const Entries& entries,
                                                                         const std::string& activeQuestId,
                                                                         const std::string& locationId) {
    std::vector<Task<std::shared_ptr<QuestModel>>> tasks;
    for (const auto& entry : entries) {
        std::shared_ptr<const QuestData> quest = entry.data.Get();
        // An entry without data stops the whole call instead of being skipped.
        if (!quest) {
            throw Kestrel::InvalidOperationException("В цепочке квестов локации " + locationId +
                                                     " есть запись без данных квеста");
        }
        // The active quest is tested first, so its saved record isn't looked up here. Its model
        // comes from CreateActive, and building it here too would give the quest two models.
        if (quest->Id() == activeQuestId || !IsNotComplete(*quest, locationId)) {
            continue;
        }
        tasks.push_back(CreateModel(std::move(quest), locationId, false));
    }
    return tasks;
}

Task<std::shared_ptr<QuestModel>> QuestModelFactory::CreateActive(
    const QuestLocationInitialState::QuestInitialState& entry, const std::string& locationId) {
    // Missing data isn't checked here because CreateModel does it. Passing true means the model
    // gets no activation tracker.
    return CreateModel(entry.data.Get(), locationId, true);
}

// Takes the item by value so that the coroutine owns it while it waits. The count is carried over
// unchanged; only the item id is turned into a template entity.
Task<Items::CountedEntityItem> QuestModelFactory::LoadItem(Items::CountedItem item) {
    Task<Kestrel::Ecs::Entity> loaded = Items::RequestItemTemplate(world->Get(), item.item);
    const Kestrel::Ecs::Entity entity = co_await loaded;
    co_return Items::CountedEntityItem{entity, item.count};
}

Task<std::vector<Items::CountedEntityItem>> QuestModelFactory::LoadItems(std::vector<Items::CountedItem> items) {
    // A quest without rewards gets an empty list and starts no loads.
    if (items.empty()) {
        co_return std::vector<Items::CountedEntityItem>{};
    }
    std::vector<Task<Items::CountedEntityItem>> loads;
    loads.reserve(items.size());
    for (Items::CountedItem& item : items) {
        // Moving is fine because the vector is this coroutine's own copy.
        loads.push_back(LoadItem(std::move(item)));
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    co_return co_await all;
}

// The parameters are values, not references: the coroutine keeps the quest data and the location
// id alive across its waits, even after the caller's variables are gone.
Task<std::shared_ptr<QuestModel>> QuestModelFactory::CreateModel(std::shared_ptr<const QuestData> quest,
                                                                 std::string locationId, bool active) {
    if (!quest) {
        throw Kestrel::InvalidOperationException("В цепочке квестов локации " + locationId +
                                                 " есть запись без данных квеста");
    }
    // The two reward lists load one after the other, while the items within a list are awaited
    // together.
    auto instantLoad = LoadItems(quest->InstantReward());
    std::vector<Items::CountedEntityItem> instantReward = co_await instantLoad;
    auto completeLoad = LoadItems(quest->CompleteReward());
    std::vector<Items::CountedEntityItem> completeReward = co_await completeLoad;

    // The records are shared with the trackers: a tracker's progress is the saved state's at once.
    const QuestObjectState saved = repository->GetLocationState(locationId)->GetQuest(quest->Id());
    // The record was copied after the rewards had loaded, so its flags date from that moment. The
    // progress pointer in it may be null and is passed on as it is.
    auto completionCreate = trackerFactory->Create(quest->completeConditionData, saved.completionProgress);
    std::shared_ptr<Trackers::IProgressTracker> completion = co_await completionCreate;
    // Tracking starts before the model exists only for retroactive quests; for the others the
    // tracker is handed over without being started here.
    if (quest->hasRetroactiveCompletion) {
        (void)completion->TryStartTracking();
    }

    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    // An empty key means no icon: nothing is loaded and the model receives null. The activation
    // effect below follows the same rule.
    if (!quest->questIcon.key.empty()) {
        auto iconLoad = assetLoader->LoadAsync<Kestrel::Engine::Sprite>(quest->questIcon.key);
        icon = co_await iconLoad;
    }
    std::shared_ptr<Fx::VFX> activationVFX;
    if (!quest->activationVFX.key.empty()) {
        auto vfxLoad = assetLoader->LoadAsync<Fx::VFX>(quest->activationVFX.key);
        activationVFX = co_await vfxLoad;
    }

    // Stays null for the active quest, which no longer waits for activation, and for a quest
    // without an activation condition. Code using the model must allow for null.
    std::shared_ptr<Trackers::IProgressTracker> activation;
    if (!active && quest->HasActivationCondition()) {
        auto activationCreate = trackerFactory->Create(quest->activateConditionData, saved.activationProgress);
        activation = co_await activationCreate;
        // Depends on its own flag, so a quest can look back for its activation without doing so
        // for its completion, or the other way round.
        if (quest->hasRetroactiveActivation) {
            (void)activation->TryStartTracking();
        }
    }
    // The collected flag comes from the copy taken above, so a change to the saved record during
    // the later waits isn't reflected in it.
    co_return std::make_shared<QuestModel>(quest, std::move(icon), std::move(activationVFX), std::move(completion),
                                           std::move(activation), std::move(instantReward),
                                           std::move(completeReward), saved.isInstantRewardCollected);
}

}  // namespace Cobbleton::Quest
