#pragma once

namespace Cobbleton::Items {

// The unit carries an item.
struct IsCarryingItem {};
// One-frame requests to hide and show the carried item's view.
struct CarryItemHideFrame {};
struct CarryItemShowFrame {};

}  // namespace Cobbleton::Items
