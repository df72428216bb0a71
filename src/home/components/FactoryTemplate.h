#pragma once

#include <vector>

#include "items/components/CountedItems.h"

namespace Cobbleton::Home {

// On a factory carriage's template entity: what each level produces.
struct FactoryTemplate {
    struct Level {
        Items::CountedEntityItem resource;
    };
    std::vector<Level> levels;
};

}  // namespace Cobbleton::Home
