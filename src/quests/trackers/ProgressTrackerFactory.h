#pragma once

#include <memory>

#include "items/components/InventoryModel.h"
#include "items/components/ItemDataModels.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/trackers/IProgressTrackerFactory.h"
#include "world/ICobbleWorld.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Quest::Trackers {

// Pairs each quest condition kind with its tracker and record. The ECS world is taken when the
// factory is built; the item kinds wait for their item's template entity (at least a frame).
class ProgressTrackerFactory final : public IProgressTrackerFactory {
public:
    using Interfaces = Kestrel::Di::Types<IProgressTrackerFactory>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<QuestEventHandler>, Kestrel::Di::Optional<Items::InventoryModel>,
                            std::shared_ptr<Ecs::ICobbleWorld>>;
    ProgressTrackerFactory(std::shared_ptr<QuestEventHandler> questEvents,
                           std::shared_ptr<Items::InventoryModel> inventory,
                           std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld);

    Kestrel::Task<std::shared_ptr<IProgressTracker>> Create(
        std::shared_ptr<const Conditions::IConditionData> conditionData,
        std::shared_ptr<Progress::QuestProgress> questProgress) override;

private:
    Kestrel::Task<Kestrel::Ecs::Entity> PublishTemplateRequest(
        std::shared_ptr<const Items::ItemDataModel> model);
    Kestrel::Task<Items::CountedEntityItem> RequestItem(Items::CountedItem item);
    std::shared_ptr<IProgressTracker> CreateAtOnce(const Conditions::IConditionData& conditionData,
                                                   std::shared_ptr<Progress::QuestProgress> questProgress);

    std::shared_ptr<QuestEventHandler> questEvents;
    std::shared_ptr<Items::InventoryModel> inventory;
    Kestrel::Ecs::World& world;
};

}  // namespace Cobbleton::Quest::Trackers
