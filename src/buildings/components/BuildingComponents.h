#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "buildings/exchange/ExchangeRecipe.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "items/components/CountedItems.h"
#include "items/records/ItemSourceType.h"
#include "items/records/SpendResourceType.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Ref.h"
#include "world/actions/IAction.h"
#include "world/common/ProcessorComponent.h"
#include "world/utilities/LimitedResource.h"

namespace Kestrel::Ecs {
class EntityProvider;
}
namespace Cobbleton::Items {
class ResourceDynamicPickupAnimator;
}

namespace Cobbleton::Buildings {

// One level of a craft building; `price` is what the upgrade to it costs (its entity is null when
// the level names no price item).
struct CraftBuildingLevel {
    int level = 0;
    float duration = 0;
    std::vector<int> inputLimits;
    int outputLimit = 0;
    Items::CountedEntityItem price;
};

// A craft building: its zones (inputs by recipe position), recipe, levels and current level index.
struct CraftBuildingComponent {
    std::vector<Kestrel::Ecs::Entity> storageInputEntities;
    Kestrel::Ecs::Entity storageOutputEntity;
    std::vector<Items::CountedEntityItem> input;
    Items::CountedEntityItem output;
    std::shared_ptr<const std::vector<CraftBuildingLevel>> levels;
    int currentLevelIndex = 0;
    // A cycle was started and its stop has not been logged yet.
    bool shouldLog = false;
    std::string id;

    const CraftBuildingLevel& CurrentLevel() const { return (*levels)[static_cast<std::size_t>(currentLevelIndex)]; }
};

// One-frame (cleanup): a cycle started in this frame with this recipe.
struct CraftBuildingProduceStartFrame {
    std::vector<Items::CountedEntityItem> input;
};
// One-frame (cleanup): a cycle finished (or a restore) and added `count` units to the output zone.
struct CraftBuildingProduceFinishFrame {
    int count = 0;
};

// On a building's input or output zone: the building that owns it.
struct StorageOwner {
    Kestrel::Ecs::Entity entity;
};

// One level of a transformer: its number (from 1), what must be delivered to leave it (one empty
// item when the level names no price) and how long the upgrade out of it plays.
struct TransformerBuildingLevel {
    int level = 0;
    std::vector<Items::CountedEntityItem> price;
    float upgradeClipDuration = 0;
};

// A transformer building and its zero-based level.
struct TransformerComponent {
    std::string id;
    Kestrel::Ecs::Entity storageInputEntity;
    int currentLevelIndex = 0;
    // Its resource pickup animator (handed to price balloons).
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> view;
    Ecs::Common::ProcessorComponent::TimeData inputTickBehaviour;
    // Shared with the template, in data order; never empty on a spawned transformer.
    std::shared_ptr<const std::vector<TransformerBuildingLevel>> levels;
    // The price asked whenever a level's own is empty; null when there is none.
    std::shared_ptr<const std::vector<Items::CountedEntityItem>> anyLevelPrice;

    int LevelCount() const { return levels ? static_cast<int>(levels->size()) : 0; }
    bool IsAtLastLevel() const { return currentLevelIndex + 1 >= LevelCount(); }
};

// A zone the player's contacts are tracked for.
struct ResourceStorageFlag {};
// The player touches the zone.
struct ResourceStorageCollision {
    Kestrel::Ecs::Entity collided;
};
// The player left the zone; the zone kind's reset pass resets the processor and removes it.
struct ResourceStorageExitFrame {};

// Sums the totals (stock plus units in flight) of a zone's resources.
inline int ResourceStorageTotalCount(const Kestrel::OrderedDictionary<std::string, Utils::LimitedResource>& resources) {
    int total = 0;
    for (const auto& [id, resource] : resources) {
        total += resource.TotalCount();
    }
    return total;
}

// A building's input zone: the stock it holds of each item it takes, by item id. `id` is the origin
// reported with each unit taken, `type` the spend reason.
struct ResourceStorageInputZone {
    std::string id;
    Items::SpendResourceType type = Items::SpendResourceType::Craft;
    Kestrel::OrderedDictionary<std::string, Utils::LimitedResource> limitedResources;
    int totalLimit = 0;

    int TotalCount() const { return ResourceStorageTotalCount(limitedResources); }
    bool IsFull() const { return TotalCount() >= totalLimit; }
};

// A building's output zone: its stock handed to the player, by item id.
struct ResourceStorageOutputZone {
    Items::ItemSourceType sourceType = Items::ItemSourceType::Craft;
    std::string originId;
    Kestrel::OrderedDictionary<std::string, Utils::LimitedResource> limitedResources;
    int totalLimit = 0;

    int TotalCount() const { return ResourceStorageTotalCount(limitedResources); }
    bool IsFull() const { return TotalCount() >= totalLimit; }
    // Nothing held (a zone without resources is empty).
    bool IsEmpty() const {
        for (const auto& [id, resource] : limitedResources) {
            if (!resource.IsEmpty()) {
                return false;
            }
        }
        return true;
    }
};

// On a one-frame entity: a unit entered an input zone (`first` the player; null when it only
// restores the zone's view). `totalInputItemCount` is the resource's total after the reservation.
struct ResourceStorageInputFrame {
    Kestrel::Ecs::Entity first;
    Kestrel::Ecs::Entity second;
    int totalInputItemCount = 0;
    int max = 0;
    Items::CountedEntityItem item;
};

// On a one-frame entity: the flight of `item` into the input zone `entity` ended.
struct StorageInputComplete {
    Kestrel::Ecs::Entity entity;
    Items::CountedEntityItem item;
};

// One-frame (cleanup) on an output zone: a unit of `resource` went to `resourceReceiver`.
struct ResourceStorageOutputFrame {
    Kestrel::Ecs::Entity resource;
    Kestrel::Ecs::Entity resourceReceiver;
};

// A chest; its reward list may be empty.
struct ChestComponent {
    std::string id;
    std::vector<Items::CountedEntityItem> rewards;
};
// The chest has been opened.
struct OpenedChestFlag {};

// A workshop: `id` is the origin of every purchase; per workshop level, in order, the recipes it
// upgrades items with. The home's workshop has no price zone.
struct WorkshopComponent {
    std::string id;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> priceInputZone;
    std::vector<WorkshopTemplateLevel> levels;
};

// An exchange building: its data-model id and its recipes in display order (shared with its
// template).
struct ExchangeBuildingComponent {
    std::string id;
    std::vector<ExchangeRecipe> recipes;
};

// An object on which the player makes a choice: its model id, the question, the two answers and
// the actions each answer runs (shared by every object of the model).
struct ChoiceObjectComponent {
    std::string id;
    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString answer1;
    Kestrel::Engine::LocalizedString answer2;
    std::shared_ptr<const std::vector<std::shared_ptr<Ecs::Actions::IAction>>> actions1;
    std::shared_ptr<const std::vector<std::shared_ptr<Ecs::Actions::IAction>>> actions2;
};

}  // namespace Cobbleton::Buildings
