#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "buildings/exchange/ExchangeRecipe.h"
#include "items/components/CountedItems.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Ref.h"
#include "world/actions/IAction.h"
#include "world/utilities/LimitedResource.h"

namespace Cobbleton::Items {
class ResourceDynamicPickupAnimator;
}

namespace Cobbleton::Buildings {

// A craft building (its presence marks one).
struct CraftBuildingComponent {
    std::string id;
};

// On a building's input or output zone: the building that owns it.
struct StorageOwner {
    Kestrel::Ecs::Entity entity;
};

// A transformer building and its zero-based level.
struct TransformerComponent {
    std::string id;
    Kestrel::Ecs::Entity storageInputEntity;
    int currentLevelIndex = 0;
    // Its resource pickup animator (handed to price balloons).
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> view;
};

// A building's input zone: the stock it holds of each item it takes, by item id.
struct ResourceStorageInputZone {
    Kestrel::OrderedDictionary<std::string, Utils::LimitedResource> limitedResources;
};

// A chest; its reward list may be empty.
struct ChestComponent {
    std::string id;
    std::vector<Items::CountedEntityItem> rewards;
};
// The chest has been opened.
struct OpenedChestFlag {};

// A workshop: per level the recipes it upgrades items with; a recipe's price per target level.
struct WorkshopComponent {
    struct Recipe {
        std::string itemId;
        std::map<int, std::vector<Items::CountedEntityItem>> price;
    };
    struct Level {
        std::vector<Recipe> recipes;
    };
    std::vector<Level> levels;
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
