/*
 * Reads a turret kind from JSON, turns its authored prices into counted items and registers the
 * model type.
 */
#include "combat/turrets/TurretModel.h"

#include "combat/modifications/ModificationDataTypes.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

void TurretModel::PriceItem::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("item", item);
    reader("count", count);
}

std::vector<Items::CountedItem> TurretModel::ToCountedItems(const std::vector<PriceItem>& price) {
    std::vector<Items::CountedItem> items;
    items.reserve(price.size());
    for (const PriceItem& entry : price) {
        // Order and duplicates are kept: two entries of 2 and 3 for one item stay two entries, not
        // one of 5.
        items.push_back(Items::CountedItem{entry.item.Get(), entry.count});
    }
    return items;
}

void TurretModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("buildingPrice", buildingPrice);
    reader("rotationSpeed", rotationSpeed);
    reader("shotsBeforeReload", shotsBeforeReload);
    reader("reloadTime", reloadTime);
    reader("reloadPrice", reloadPrice);
    reader("state", state);
    // The result is dropped, so only the call itself matters here; keep it ahead of the line that
    // reads the modifications.
    ModificationDataTypes::IsRegistered({});
    reader("modifications", modifications);
}

void RegisterTurretDataAssets(Kestrel::DataAssetRegistry& registry) { registry.Register<TurretModel>(); }

}  // namespace Cobbleton::Combat
