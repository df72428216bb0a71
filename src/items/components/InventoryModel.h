#pragma once

#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/base/Event.h"

namespace Cobbleton::Items {

// The player's resources. This least form owns none, so a fresh player's backpack starts empty;
// the inventory model of the items replaces it.
class InventoryModel {
public:
    virtual ~InventoryModel() = default;
    // Every resource the player owns, with its count.
    virtual std::vector<CountedEntityItem> AvailableItems() const { return {}; }
    // The count held of an item id, 0 when absent.
    virtual int GetItemCount(const std::string&) const { return 0; }
    // Raised after every change of an item's count, with the item and its new total.
    Kestrel::Event<const CountedEntityItem&>& OnResourcesUpdate() { return resourcesUpdate; }

private:
    Kestrel::Event<const CountedEntityItem&> resourcesUpdate;
};

}  // namespace Cobbleton::Items
