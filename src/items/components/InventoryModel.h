#pragma once

#include <vector>

#include "items/components/CountedItems.h"

namespace Cobbleton::Items {

// The player's resources. This least form owns none, so a fresh player's backpack starts empty;
// the inventory model of the items replaces it.
class InventoryModel {
public:
    virtual ~InventoryModel() = default;
    // Every resource the player owns, with its count.
    virtual std::vector<CountedEntityItem> AvailableItems() const { return {}; }
};

}  // namespace Cobbleton::Items
