#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "quests/data/QuestModel.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Quest::Trackers {
class IProgressTrackerFactory;
}

namespace Cobbleton::Quest {

class IQuestDataStateRepository;

// Builds the quest models of a location's chain: their trackers over the saved records, their
// reward items resolved into template entities, their icon and activation effect.
class QuestModelFactory {
public:
    using Entries = std::vector<QuestLocationInitialState::QuestInitialState>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>, std::shared_ptr<IQuestDataStateRepository>,
                                             std::shared_ptr<Trackers::IProgressTrackerFactory>,
                                             std::shared_ptr<Ecs::ICobbleWorld>>;
    QuestModelFactory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                      std::shared_ptr<IQuestDataStateRepository> repository,
                      std::shared_ptr<Trackers::IProgressTrackerFactory> trackerFactory,
                      std::shared_ptr<Ecs::ICobbleWorld> world);

    // One started build per quest that is neither the active one nor saved as completed, in chain
    // order.
    std::vector<Kestrel::Task<std::shared_ptr<QuestModel>>> Create(const Entries& entries,
                                                                   const std::string& activeQuestId,
                                                                   const std::string& locationId);
    // The active quest: built without activation tracker.
    Kestrel::Task<std::shared_ptr<QuestModel>> CreateActive(const QuestLocationInitialState::QuestInitialState& entry,
                                                            const std::string& locationId);
    bool IsNotComplete(const QuestData& quest, const std::string& locationId);
    bool IsInstanceRewardCollected(const QuestData& quest, const std::string& locationId);

private:
    Kestrel::Task<std::shared_ptr<QuestModel>> CreateModel(std::shared_ptr<const QuestData> quest,
                                                           std::string locationId, bool active);
    Kestrel::Task<std::vector<Items::CountedEntityItem>> LoadItems(std::vector<Items::CountedItem> items);
    Kestrel::Task<Items::CountedEntityItem> LoadItem(Items::CountedItem item);

    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<IQuestDataStateRepository> repository;
    std::shared_ptr<Trackers::IProgressTrackerFactory> trackerFactory;
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

}  // namespace Cobbleton::Quest
