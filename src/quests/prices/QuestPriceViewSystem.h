#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "quests/prices/QuestPricePanel.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Stages {
class IWorldObjectRegistry;
}

namespace Cobbleton::Quest {

class IQuestService;
class QuestModel;

// Keeps every price panel of the scene in step with the current quest and the player's items: it
// fills them when a quest activates, empties them when it finishes, and refreshes them in the late
// frame the player's items change or a panel asks for it.
class QuestPriceViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IQuestService>, std::shared_ptr<QuestPriceView::Pool>,
                                             std::shared_ptr<Stages::IWorldObjectRegistry>>;
    QuestPriceViewSystem(std::shared_ptr<IQuestService> questService, std::shared_ptr<QuestPriceView::Pool> pool,
                         std::shared_ptr<Stages::IWorldObjectRegistry> registry);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // False when the quest's completion tracker has no priced kind or no price source exists.
    bool TryGetPrice(const QuestModel& quest, std::vector<Items::CountedEntityItem>& price);

private:
    void UpdateView();
    void ClearView();

    std::shared_ptr<IQuestService> questService;
    std::shared_ptr<QuestPriceView::Pool> pool;
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    Kestrel::Ecs::Filter* panels = nullptr;
    Kestrel::Ecs::Filter* flaggedPanels = nullptr;
    Kestrel::Ecs::Filter* changedPlayerStorages = nullptr;
    Kestrel::Ecs::Filter* workshops = nullptr;
    Kestrel::EventSubscription activatedSubscription;
    Kestrel::EventSubscription finishedSubscription;
    std::vector<Items::CountedEntityItem> price;
    std::vector<Items::ReceivedItemData> remain;
};

}  // namespace Cobbleton::Quest
