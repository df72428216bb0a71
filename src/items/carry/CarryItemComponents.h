#pragma once

#include <string>

namespace Cobbleton::Items {

// The unit carries an item.
struct IsCarryingItem {};
// One-frame requests to hide and show the carried item's view.
struct CarryItemHideFrame {};
struct CarryItemShowFrame {};

// An item that is carried by hand; isInHands while a unit holds it.
struct CarryItemComponent {
    std::string id;
    bool isInHands = false;
};

}  // namespace Cobbleton::Items
