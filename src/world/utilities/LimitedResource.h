#pragma once

#include <utility>

#include "items/components/CountedItems.h"

namespace Cobbleton::Utils {

// The stock of one item kind in a store with a capacity: what is held, and what is committed but
// still on its way (storage zones count each unit taken from the player until it arrives), so that
// a store fills up with the units in flight.
struct LimitedResource {
    LimitedResource() = default;
    LimitedResource(Items::CountedEntityItem item, int limit) : item(std::move(item)), limit(limit) {}

    Items::CountedEntityItem item;
    int reservedCount = 0;
    // 0: no limit.
    int limit = 0;

    bool IsFull() const { return limit != 0 && TotalCount() >= limit; }
    int TotalCount() const { return item.count + reservedCount; }
    // Nothing held, whatever is reserved.
    bool IsEmpty() const { return item.count == 0; }
};

// The editor's definition of a limited resource: the item's data and count, and the limit.
struct LimitedResourceData {
    Items::CountedItem item;
    int limit = 0;
};

}  // namespace Cobbleton::Utils
