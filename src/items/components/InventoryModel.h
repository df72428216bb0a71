#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "items/components/BackpackModel.h"
#include "items/components/CountedItems.h"
#include "items/records/ItemSourceType.h"
#include "items/records/SpendResourceType.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Event.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Inject.h"


namespace Cobbleton::Items {

struct ItemTemplate;

// The player's resource account (older features and the saved inventory read it; new gameplay
// goes through the player's ItemStorage, which the backport system keeps in step). Ids compare
// without regard to letter case; entries enumerate in insertion order.
//
// Mirror changes (AddBackportItem, RemoveBackportItem, and RemoveItem with isBackportItem) are
// copies of the player's storage: they do not raise the ...BackportIgnore events.
class InventoryModel {
public:
    using Items = Kestrel::OrderedDictionary<std::string, CountedEntityItem, Kestrel::IgnoreCaseHash,
                                             Kestrel::IgnoreCaseEqual>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<BackpackModel>,
                                             std::shared_ptr<Analytics::IAnalyticEventsSender>,
                                             std::shared_ptr<App::ILogger>>;

    // A model with a default backpack that logs and reports nothing (for tests of its readers).
    InventoryModel();
    InventoryModel(std::shared_ptr<BackpackModel> backpack,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<App::ILogger> logger);

    // Fills the model once (all events, no backpack check, no log); a second call throws
    // "Двойная инициализация InventoryModel".
    void Initialize(const std::vector<CountedEntityItem>& items);
    bool IsInitialized() const { return isInitialized; }

    int GetItemCount(std::string_view id) const;
    bool HasItem(const ItemTemplate& itemTemplate, int count) const;
    bool HasItem(std::string_view id, int count) const;
    bool HasItem(const CountedEntityItem& item) const;

    // Resources only; a limited one only when it fits the backpack (a total at the capacity fits).
    bool TryAddItem(const CountedEntityItem& item, ItemSourceType type, const std::optional<std::string>& originId);
    void AddItem(const CountedEntityItem& item, ItemSourceType type, const std::optional<std::string>& originId);
    void AddBackportItem(const CountedEntityItem& item, ItemSourceType type,
                         const std::optional<std::string>& originId);

    // Removes up to `count`; an id not held does nothing at all.
    void RemoveItem(std::string_view id, int count, SpendResourceType type,
                    const std::optional<std::string>& productId, bool isBackportItem);
    void RemoveItem(const CountedEntityItem& item, SpendResourceType type,
                    const std::optional<std::string>& productId);
    void RemoveBackportItem(const CountedEntityItem& item, SpendResourceType type,
                            const std::optional<std::string>& productId);

    std::vector<CountedEntityItem> AvailableItems() const;
    const Items& AvailableItemsMap() const { return availableItems; }
    // Resources shown on the UI, counted against the backpack / not.
    std::vector<CountedEntityItem> LimitedResources() const;
    std::vector<CountedEntityItem> UnlimitedResources() const;
    int CurrentResourceCount() const;
    int FreeCapacity() const;

    // (entry)
    Kestrel::Event<const CountedEntityItem&>& OnResourcesUpdate() { return onResourcesUpdate; }
    // (entry with its new count, the count added or removed)
    Kestrel::Event<const CountedEntityItem&, int>& OnResourcesAdd() { return onResourcesAdd; }
    Kestrel::Event<const CountedEntityItem&, int>& OnResourcesRemove() { return onResourcesRemove; }
    Kestrel::Event<const CountedEntityItem&>& OnResourcesUpdateBackportIgnore() {
        return onResourcesUpdateBackportIgnore;
    }
    Kestrel::Event<const CountedEntityItem&, int>& OnResourcesAddBackportIgnore() {
        return onResourcesAddBackportIgnore;
    }
    Kestrel::Event<const CountedEntityItem&, int>& OnResourcesRemoveBackportIgnore() {
        return onResourcesRemoveBackportIgnore;
    }

private:
    enum class Group { None, Limited, Unlimited };
    static Group GroupOf(const CountedEntityItem& item);
    void Add(const CountedEntityItem& item, bool isBackportItem);
    void LogAndReportAdd(const CountedEntityItem& item, ItemSourceType type,
                         const std::optional<std::string>& originId);

    std::shared_ptr<BackpackModel> backpack;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<App::ILogger> logger;
    Items availableItems;
    bool isInitialized = false;

    Kestrel::Event<const CountedEntityItem&> onResourcesUpdate;
    Kestrel::Event<const CountedEntityItem&, int> onResourcesAdd;
    Kestrel::Event<const CountedEntityItem&, int> onResourcesRemove;
    Kestrel::Event<const CountedEntityItem&> onResourcesUpdateBackportIgnore;
    Kestrel::Event<const CountedEntityItem&, int> onResourcesAddBackportIgnore;
    Kestrel::Event<const CountedEntityItem&, int> onResourcesRemoveBackportIgnore;
};

}  // namespace Cobbleton::Items
