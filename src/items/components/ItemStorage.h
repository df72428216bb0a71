#pragma once

#include <string>
#include <unordered_map>

#include "items/components/CountedItems.h"

namespace Cobbleton::Items {

// The items an entity holds, by item id (the template's id) with their running counts. (Its
// transfers in flight and the operations that record changes come with the item storages.)
struct ItemStorage {
    std::unordered_map<std::string, CountedEntityItem> items;

    // The held count of an item; 0 when absent.
    int GetItemCount(const std::string& id) const {
        const auto found = items.find(id);
        return found != items.end() ? found->second.count : 0;
    }
};

}  // namespace Cobbleton::Items
