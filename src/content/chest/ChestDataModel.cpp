/*
 * Reads a chest model from JSON, where the price and each reward are an item link with a count;
 * the link is followed only in ToCountedItem, when spawning asks for the item.
 */
#include "content/chest/ChestDataModel.h"

#include "core/assets/DataAssetRegistry.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Content {

void ChestDataModel::Item::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("item", item);
    reader("count", count);
}

Items::CountedItem ChestDataModel::Item::ToCountedItem() const { return Items::CountedItem{item.Get(), count}; }

void ChestDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("reward", reward);
    reader("hasPrice", hasPrice);
    reader("price", price);
}

void RegisterChestDataAssets(Kestrel::DataAssetRegistry& registry) { registry.Register<ChestDataModel>(); }

}  // namespace Cobbleton::Content
