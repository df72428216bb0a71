/*
 * Reads the start items and turns them into counted items with their models.
 */
#include "items/inventory/InventorySettings.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Items {

void CountedItemData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("itemData", itemData);
    reader("count", count);
}

void InventorySettings::ReadJson(const Kestrel::Json::Reader& reader) { reader("startItems", startItems); }

std::vector<CountedItem> InventorySettings::StartItems() const {
    std::vector<CountedItem> items;
    items.reserve(startItems.size());
    // Entries are copied one for one: two entries of the same item stay separate, and their counts
    // are not merged.
    for (const CountedItemData& item : startItems) {
        items.push_back(item.Get());
    }
    return items;
}

}  // namespace Cobbleton::Items
