#pragma once

#include <map>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Buildings {

// One upgrade a workshop sells: the item's template entity and, per level number reached, what
// that level costs. A default recipe (no item) stands for "no recipe".
class WorkshopRecipe {
public:
    std::string itemId;
    Kestrel::Ecs::Entity item;
    std::map<int, std::vector<Items::CountedEntityItem>> price;

    bool IsValid() const { return !item.IsNull(); }
    // The price of reaching `levelNumber`, or null when the recipe cannot raise the item there.
    const std::vector<Items::CountedEntityItem>* PriceOf(int levelNumber) const {
        const auto found = price.find(levelNumber);
        return found != price.end() ? &found->second : nullptr;
    }
};

// The recipes a workshop offers from one of its levels on.
struct WorkshopTemplateLevel {
    std::vector<WorkshopRecipe> recipes;
};

}  // namespace Cobbleton::Buildings
