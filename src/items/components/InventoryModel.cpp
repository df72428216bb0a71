/*
 * Keeps the player's item counts by id and tells listeners, the log and analytics about changes.
 * Additions meet in Add, which changes the map and raises the events; the public adders then call
 * LogAndReportAdd, while Initialize skips that step. Removals meet in the five-argument
 * RemoveItem, which does the whole job itself. Both paths change the map first and raise events
 * after, so handlers, the log and analytics read the new totals.
 */
#include "items/components/InventoryModel.h"

#include <algorithm>
#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "items/components/ItemTemplate.h"
#include "items/components/BackpackModel.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::Items {

namespace {

// Logged with each removal, since RemoveItem is given a spend type for analytics but no reason
// text.
constexpr std::string_view UnknownReason = "Неизвестно";

}  // namespace

InventoryModel::InventoryModel() : backpack(std::make_shared<BackpackModel>()) {}

// The backpack must not be null, because the capacity sums use it untested; the logger and the
// sender may be null.
InventoryModel::InventoryModel(std::shared_ptr<BackpackModel> backpack,
                               std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                               std::shared_ptr<App::ILogger> logger)
    : backpack(std::move(backpack)), analyticEventsSender(std::move(analyticEventsSender)), logger(std::move(logger)) {}

void InventoryModel::Initialize(const std::vector<CountedEntityItem>& items) {
    if (isInitialized) {
        throw Kestrel::InvalidOperationException("Двойная инициализация InventoryModel");
    }
    // Set before the loop, so a handler that calls Initialize again during the fill gets the
    // exception too.
    isInitialized = true;
    for (const CountedEntityItem& item : items) {
        Add(item, false);
    }
}

int InventoryModel::GetItemCount(std::string_view id) const {
    const auto found = availableItems.find(id);
    return found != availableItems.end() ? found->second.count : 0;
}

bool InventoryModel::HasItem(const ItemTemplate& itemTemplate, int count) const {
    return GetItemCount(itemTemplate.id) >= count;
}

bool InventoryModel::HasItem(std::string_view id, int count) const { return GetItemCount(id) >= count; }

bool InventoryModel::HasItem(const CountedEntityItem& item) const { return GetItemCount(item.Id()) >= item.count; }

bool InventoryModel::TryAddItem(const CountedEntityItem& item, ItemSourceType type,
                                const std::optional<std::string>& originId) {
    ResourceTemplate resource;
    if (!item.TryGet(resource)) {
        return false;
    }
    // With capacity 100000 and 99990 held, adding 10 passes and adding 11 is refused before
    // anything changes.
    if (!resource.isUnlimited && backpack->capacity < CurrentResourceCount() + item.count) {
        return false;
    }
    Add(item, false);
    LogAndReportAdd(item, type, originId);
    return true;
}

void InventoryModel::AddItem(const CountedEntityItem& item, ItemSourceType type,
                             const std::optional<std::string>& originId) {
    Add(item, false);
    LogAndReportAdd(item, type, originId);
}

void InventoryModel::AddBackportItem(const CountedEntityItem& item, ItemSourceType type,
                                     const std::optional<std::string>& originId) {
    Add(item, true);
    LogAndReportAdd(item, type, originId);
}

void InventoryModel::Add(const CountedEntityItem& item, bool isBackportItem) {
    const std::string& id = item.Id();
    // A new id is stored with its full count. For a held id only the count grows and the first
    // entity stays: 5 held plus 3 gives an entry of 8, raised with 3 as the amount added.
    auto [entry, added] = availableItems.try_emplace(id, item);
    if (!added) {
        entry->second.count += item.count;
    }
    // A copy: a handler may change the dictionary.
    const CountedEntityItem stored = entry->second;
    onResourcesAdd.Raise(stored, item.count);
    onResourcesUpdate.Raise(stored);
    if (!isBackportItem) {
        onResourcesAddBackportIgnore.Raise(stored, item.count);
        onResourcesUpdateBackportIgnore.Raise(stored);
    }
}

void InventoryModel::LogAndReportAdd(const CountedEntityItem& item, ItemSourceType type,
                                     const std::optional<std::string>& originId) {
    // Copied so the id does not depend on the template's storage while the logger and sender run.
    const std::string id = item.Id();
    if (logger) {
        logger->LogAddResource(id, item.count, FreeCapacity());
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendResourcesAdd(id, item.count, type, originId, GetItemCount(id));
    }
}

void InventoryModel::RemoveItem(std::string_view id, int count, SpendResourceType type,
                                const std::optional<std::string>& productId, bool isBackportItem) {
    const auto found = availableItems.find(id);
    if (found == availableItems.end()) {
        return;
    }
    // Key and entry are copied because erase destroys the originals, and the events, log and
    // analytics below still need them.
    const std::string key = found->first;
    CountedEntityItem entry = found->second;
    // Holding 5, a request for 8 removes 5, and a negative request removes 0. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    const int removed = std::clamp(count, 0, std::max(entry.count, 0));
    entry.count -= removed;
    if (entry.count == 0) {
        availableItems.erase(key);
    } else {
        found->second = entry;
    }
    // A request that removes nothing raises no events but is still logged and reported with 0.
    if (removed > 0) {
        onResourcesRemove.Raise(entry, removed);
        onResourcesUpdate.Raise(entry);
        if (!isBackportItem) {
            onResourcesRemoveBackportIgnore.Raise(entry, removed);
            onResourcesUpdateBackportIgnore.Raise(entry);
        }
    }
    // The amount that left, not the one asked for.
    if (logger) {
        logger->LogRemoveResource(key, removed, FreeCapacity(), UnknownReason);
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendResourcesRemove(key, removed, type, productId, GetItemCount(key));
    }
}

void InventoryModel::RemoveItem(const CountedEntityItem& item, SpendResourceType type,
                                const std::optional<std::string>& productId) {
    RemoveItem(item.Id(), item.count, type, productId, false);
}

void InventoryModel::RemoveBackportItem(const CountedEntityItem& item, SpendResourceType type,
                                        const std::optional<std::string>& productId) {
    RemoveItem(item.Id(), item.count, type, productId, true);
}

std::vector<CountedEntityItem> InventoryModel::AvailableItems() const {
    std::vector<CountedEntityItem> items;
    items.reserve(availableItems.size());
    for (const auto& [id, item] : availableItems) {
        items.push_back(item);
    }
    return items;
}

InventoryModel::Group InventoryModel::GroupOf(const CountedEntityItem& item) {
    ResourceTemplate resource;
    // Hidden resources fall in no group, so they appear in neither list and take no backpack room.
    if (!item.TryGet(resource) || resource.shouldHideOnUI) {
        return Group::None;
    }
    return resource.isUnlimited ? Group::Unlimited : Group::Limited;
}

std::vector<CountedEntityItem> InventoryModel::LimitedResources() const {
    std::vector<CountedEntityItem> items;
    for (const auto& [id, item] : availableItems) {
        if (GroupOf(item) == Group::Limited) {
            items.push_back(item);
        }
    }
    return items;
}

std::vector<CountedEntityItem> InventoryModel::UnlimitedResources() const {
    std::vector<CountedEntityItem> items;
    for (const auto& [id, item] : availableItems) {
        if (GroupOf(item) == Group::Unlimited) {
            items.push_back(item);
        }
    }
    return items;
}

// Summed afresh on each call, so no running total has to be kept in step with Add and RemoveItem.
int InventoryModel::CurrentResourceCount() const {
    int count = 0;
    for (const auto& [id, item] : availableItems) {
        if (GroupOf(item) == Group::Limited) {
            count += item.count;
        }
    }
    return count;
}

// Can go below zero, since AddItem and Initialize do not check the capacity: 100020 held against
// 100000 gives -20.
int InventoryModel::FreeCapacity() const { return backpack->capacity - CurrentResourceCount(); }

}  // namespace Cobbleton::Items
