#pragma once

namespace Cobbleton::Items {

// Where an added item came from; saved as its number.
enum class ItemSourceType {
    ResourceContainer = 0,
    Chest = 1,
    EnemyDrop = 2,
    Treasure = 3,
    LocationItem = 4,
    Craft = 5,
    Exchange = 6,
    ResourceGetter = 7,
    QuestReward = 8,
    Command = 9,
    CarryItem = 10,
    CarriageFactory = 11,
};

}  // namespace Cobbleton::Items
