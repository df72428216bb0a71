#pragma once

#include <cstddef>
#include <string_view>

namespace Cobbleton::Audio {

// The gameplay moments that play a haptic and sound feedback.
enum class FeedbackActionType {
    PressButton = 0,
    Gather = 1,
    InputItem = 2,
    OutputItem = 3,
    Build = 4,
    Upgrade = 5,
    BuildTile = 6,
    Attack = 7,
    Damage = 8,
    Quest = 9,
    OpenChest = 10,
    LuckyAttack = 11,
    Rescue = 12,
    PickupItem = 13,
    CarryItemPickup = 14,
    CarryItemDrop = 15,
    CarryItemPlace = 16,
};

inline constexpr std::size_t FeedbackActionTypeCount = 17;

// "Attack" for FeedbackActionType::Attack; "?" for a value outside the list.
std::string_view FeedbackActionTypeName(FeedbackActionType type);
// Both the name and the number; false for neither.
bool TryParseFeedbackActionType(std::string_view name, FeedbackActionType& type);

}  // namespace Cobbleton::Audio
