/*
 * Splits reward items into groups, credits each group at once and raises an event for it. AddItems
 * first retries the equipment left in the pending list, then sends new equipment to Store and
 * other kinds to the inventory model. The delays only travel with the event; crediting does not
 * wait for them.
 */
#include "ui/hud/HUDInventoryDelayService.h"

#include <algorithm>
#include <array>

#include "items/components/EquipmentComponents.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupComponents.h"
#include "platform/ecs/World.h"
#include "units/player/PlayerComponents.h"
#include "world/ICobbleWorld.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Ui {

using Type = HUDResourceAnimatorSettings::Type;

HUDInventoryDelayService::HUDInventoryDelayService(std::shared_ptr<Items::InventoryModel> inventory,
                                                   std::shared_ptr<HUDResourceAnimatorSettings> settings,
                                                   std::shared_ptr<Ecs::ICobbleWorld> world)
    : inventory(std::move(inventory)), settings(std::move(settings)), world(std::move(world)) {}

// The equipment check comes first, so such an item is Equipment whatever its id; an id that
// matches neither special one is a Resource.
Type HUDInventoryDelayService::KindOf(const Items::CountedEntityItem& item) const {
    Items::EquipmentTemplate equipment;
    if (item.TryGet(equipment)) {
        return Type::Equipment;
    }
    const std::string& id = item.Id();
    // The fallback ids equal the defaults in HUDResourceAnimatorSettings; keep both in step.
    const std::string gold = settings ? settings->GoldId : "RES_GOLD";
    const std::string experience = settings ? settings->ExperienceId : "RES_EXPERIENCE";
    if (id == gold) {
        return Type::Gold;
    }
    if (id == experience) {
        return Type::Experience;
    }
    return Type::Resource;
}

std::vector<HUDAnimatedResourceData> HUDInventoryDelayService::DivideInParts(
    const std::vector<Items::CountedEntityItem>& items) const {
    // One running sum per kind, indexed by the enum values 0 to 3, so a new kind needs a larger
    // array. The sums restart with each call.
    std::array<float, 4> accumulated{};
    std::vector<HUDAnimatedResourceData> groups;
    for (const Items::CountedEntityItem& item : items) {
        const Type type = KindOf(item);
        const HUDResourceAnimatorSettings::Settings* kind = settings ? settings->Find(type) : nullptr;
        // Without usable settings the whole count is one group: a reward is never dropped for them.
        const int maxGroups = kind != nullptr && kind->maxGroupCount > 0 ? kind->maxGroupCount : 1;
        const float delay = kind != nullptr ? kind->delay : 0;
        const int count = std::max(item.count, 0);
        // At least one group, which also keeps the division below from dividing by zero; a count
        // of 0 or less gives one group of 0.
        const int groupCount = std::max(1, std::min(count, maxGroups));
        // The first group takes the remainder: 10 items in at most 4 groups become 4, 2, 2, 2, and
        // the total stays 10.
        const int share = count / groupCount;
        const int remainder = count % groupCount;
        float& sum = accumulated[static_cast<std::size_t>(type)];
        for (int g = 0; g < groupCount; ++g) {
            // Added before the push, so the first group waits too: a delay of 0.5 gives 0.5, 1.0,
            // 1.5, and the next item of the same kind goes on at 2.0.
            sum += delay;
            groups.push_back(HUDAnimatedResourceData{
                Items::CountedEntityItem{item.item, share + (g == 0 ? remainder : 0)}, type, sum});
        }
    }
    return groups;
}

bool HUDInventoryDelayService::Store(const PendingStore& store) {
    if (!world) {
        return false;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    Kestrel::Ecs::Entity collector;
    for (const Kestrel::Ecs::Entity entity : ecs.Filter().With<Units::PlayerUnit>().Build()) {
        collector = entity;
        break;
    }
    if (!ecs.IsAlive(collector)) {
        return false;
    }
    // True means that the request was created; the item itself is stored by whatever handles
    // StoreItem.
    const Kestrel::Ecs::Entity request = Ecs::Extensions::CreateOneFrameEntity(ecs);
    ecs.GetStash<Items::StoreItem>().Add(request) =
        Items::StoreItem{store.item, collector, store.sourceType, store.originId};
    return true;
}

bool HUDInventoryDelayService::TryStorePending() {
    while (!pending.empty()) {
        if (!Store(pending.front())) {
            return false;
        }
        // Removed only after a successful Store, so a failure keeps this item and the order of the
        // rest.
        pending.erase(pending.begin());
    }
    return true;
}

void HUDInventoryDelayService::AddItems(const std::vector<Items::CountedEntityItem>& items,
                                        Items::ItemSourceType sourceType, const std::string& originId) {
    TryStorePending();
    for (const HUDAnimatedResourceData& group : DivideInParts(items)) {
        if (group.type == Type::Equipment) {
            PendingStore store{group.item, sourceType, originId};
            // Kept while no player unit exists (a chain ended after its stage unloaded).
            if (!pending.empty() || !Store(store)) {
                // New equipment also queues behind older pending items, so it can't overtake them.
                pending.push_back(std::move(store));
            }
        } else if (inventory) {
            inventory->AddItem(group.item, sourceType, originId);
        }
        // Raised even when the group was only queued or no inventory exists.
        onAddItem.Raise(group);
    }
}

}  // namespace Cobbleton::Ui
