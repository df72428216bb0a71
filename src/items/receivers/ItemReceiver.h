#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/records/SpendResourceType.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Aspect.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Items {

class ItemTransactionSettings;
struct ItemStorage;

// A price in items that the entity (holding the receiving ItemStorage) pulls from a giver in its
// zone, a portion at a time.
struct ItemReceiver {
    SpendResourceType type = SpendResourceType::ChestPrice;
    std::string id;
    std::vector<CountedEntityItem> items;
    // Portions pulled per item during the giver's current stay.
    std::map<std::string, int, std::less<>> receiveSteps;
    // The last pull found the giver without an item still needed.
    bool receiveItemFailure = false;
    float delay = 0;

    bool InCooldown() const { return delay > 0; }
};

// One required item: how many are still missing, and whether the giver holds any.
struct ReceivedItemData {
    CountedEntityItem item;
    bool availableToReceive = false;
};

// One-frame (cleanup): a pull first found the giver short of a needed item (on both).
struct OutOfRequiredItemsFrame {};

// A receiver and its storage (world.GetAspectFactory<ItemReceiverAspect>().Get(entity)). The
// stored count of an item includes the transfers flying in.
struct ItemReceiverAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<ItemReceiver>* receiverStash = nullptr;
    Kestrel::Ecs::Stash<ItemStorage>* storageStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    const std::vector<CountedEntityItem>& Items() const { return receiverStash->Get(entity).items; }

    // Every required item held in full (flights not counted); an empty price is filled.
    bool IsFilled() const;
    // Filled, or the giver holds what is missing of each item.
    bool HasAllRequiredItems(Kestrel::Ecs::Entity giver) const;
    void GetRemainItems(Kestrel::Ecs::Entity giver, std::vector<ReceivedItemData>& list) const;
    void GetRemainItems(Kestrel::Ecs::Entity storage, Kestrel::Ecs::Entity giver, std::vector<ReceivedItemData>& list) const;
    bool TryGetRemainItem(Kestrel::Ecs::Entity giver, std::string_view itemId, ReceivedItemData& data) const;
    bool TryGetRemainItem(Kestrel::Ecs::Entity storage, Kestrel::Ecs::Entity giver, std::string_view itemId,
                          ReceivedItemData& data) const;
};

// Pulls the required items out of every giver standing in a receiver's zone: per item a portion of
// the curve at step / steps times the price (at least 1, at most what is missing and what the giver
// holds), each a flying transfer; then the receiver waits `delay`. Leaving restarts the ramp.
class ItemReceiverTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<ItemTransactionSettings>>;
    explicit ItemReceiverTrackSystem(std::shared_ptr<ItemTransactionSettings> settings);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Pull(Kestrel::Ecs::Entity giver, Kestrel::Ecs::Entity receiver);

    std::shared_ptr<ItemTransactionSettings> settings;
    Kestrel::Ecs::Filter* receivers = nullptr;
    Kestrel::Ecs::Filter* givers = nullptr;
};

}  // namespace Cobbleton::Items
