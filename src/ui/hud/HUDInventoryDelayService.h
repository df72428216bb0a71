#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/components/InventoryModel.h"
#include "items/records/ItemSourceType.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "ui/hud/HUDResourceAnimatorSettings.h"
#include "world/ICobbleWorld.h"


namespace Cobbleton::Ui {

// One group of a reward item on its way to the HUD: its share of the count, its kind and how long
// after the previous group of the same batch it leaves.
struct HUDAnimatedResourceData {
    Items::CountedEntityItem item;
    HUDResourceAnimatorSettings::Type type = HUDResourceAnimatorSettings::Type::Resource;
    float delayToSend = 0;
};

// Credits reward items at once, in groups, and announces each group for the HUD's fly-in. Resources
// go to the inventory model; equipment is stored through the player's unit (kept until one exists
// when there is none). A kind without settings, or with a group count of 0 or less, is one group of
// the whole count (it only flies with settings).
class HUDInventoryDelayService {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Items::InventoryModel>,
                                             Kestrel::Di::Optional<HUDResourceAnimatorSettings>,
                                             Kestrel::Di::Optional<Ecs::ICobbleWorld>>;
    HUDInventoryDelayService(std::shared_ptr<Items::InventoryModel> inventory = nullptr,
                             std::shared_ptr<HUDResourceAnimatorSettings> settings = nullptr,
                             std::shared_ptr<Ecs::ICobbleWorld> world = nullptr);

    void AddItems(const std::vector<Items::CountedEntityItem>& items, Items::ItemSourceType sourceType,
                  const std::string& originId);
    // The groups of the items, with the running delays of their kinds.
    std::vector<HUDAnimatedResourceData> DivideInParts(const std::vector<Items::CountedEntityItem>& items) const;
    HUDResourceAnimatorSettings::Type KindOf(const Items::CountedEntityItem& item) const;
    // Stores the equipment kept while no player unit existed; false while there is still none.
    bool TryStorePending();
    std::size_t PendingCount() const { return pending.size(); }

    Kestrel::Event<const HUDAnimatedResourceData&>& OnAddItem() { return onAddItem; }

private:
    struct PendingStore {
        Items::CountedEntityItem item;
        Items::ItemSourceType sourceType;
        std::string originId;
    };
    bool Store(const PendingStore& store);

    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<HUDResourceAnimatorSettings> settings;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::vector<PendingStore> pending;
    Kestrel::Event<const HUDAnimatedResourceData&> onAddItem;
};

}  // namespace Cobbleton::Ui
