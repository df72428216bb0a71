/*
 * Resolves the model of a counted item to its template entity through the item template loader and
 * pairs that entity with the unchanged count. The list overload starts one such load per element
 * before awaiting them together.
 */
#include "stages/spawn/CountedItemLoader.h"

#include "items/loaders/ItemTemplateLoader.h"
#include "platform/async/WhenAll.h"

namespace Cobbleton::Stages {

CountedItemLoader::CountedItemLoader(std::shared_ptr<Items::ItemTemplateLoader> itemLoader)
    : itemLoader(std::move(itemLoader)) {}

Kestrel::Task<Items::CountedEntityItem> CountedItemLoader::LoadAsync(Items::CountedItem item,
                                                                     Kestrel::CancellationToken token) {
    auto load = itemLoader->LoadAsync(item.item, token);
    Kestrel::Ecs::Entity entity = co_await load;
    co_return Items::CountedEntityItem{entity, item.count};
}

Kestrel::Task<std::vector<Items::CountedEntityItem>> CountedItemLoader::LoadAsync(
    std::vector<Items::CountedItem> items, Kestrel::CancellationToken token) {
    std::vector<Kestrel::Task<Items::CountedEntityItem>> loads;
    loads.reserve(items.size());
    for (const Items::CountedItem& item : items) {
        // Repeated items are not merged: two entries of one item with counts 2 and 3 give two
        // loads and two results.
        loads.push_back(LoadAsync(item, token));
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    std::vector<Items::CountedEntityItem> loaded = co_await all;
    co_return loaded;
}

}  // namespace Cobbleton::Stages
