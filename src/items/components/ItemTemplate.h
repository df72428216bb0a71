#pragma once

#include <string>

namespace Cobbleton::Items {

// The template of an item entity: its data model's id.
struct ItemTemplate {
    std::string id;
};

}  // namespace Cobbleton::Items
