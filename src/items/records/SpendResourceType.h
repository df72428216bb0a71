#pragma once

namespace Cobbleton::Items {

// Why an item was spent; reported to analytics by name.
enum class SpendResourceType {
    Craft = 0,
    Inventory = 1,
    Exchange = 2,
    Build = 3,
    ChestPrice = 4,
    Workshop = 5,
    Upgrade = 6,
    PlayerLevelUp = 7,
    Command = 8,
    DropCarryItem = 9,
    BuildCarriage = 10,
    UpgradeCarriage = 11,
    UpgradeLocomotive = 12,
    Warehouse = 13,
};

}  // namespace Cobbleton::Items
