#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"

namespace Cobbleton::Items {
class WearableDataModel;
}

namespace Cobbleton::Buildings {

// One upgrade a workshop sells: the item and, per level number, what that level costs.
class WorkshopRecipe {
public:
    std::string itemId;
    std::shared_ptr<const Items::WearableDataModel> item;
    std::map<int, std::vector<Items::CountedEntityItem>> price;
};

}  // namespace Cobbleton::Buildings
