#pragma once

#include "items/components/ToolComponent.h"

namespace Cobbleton::Units {

// A workable object: the perform system offers it only while it is active, interactable and the
// unit's tool of `requiredTool` has at least the level index `toolLevel` (0-based).
struct InteractableComponent {
    bool canInteractWith = false;
    Items::ToolPerformType requiredTool = Items::ToolPerformType::None;
    int toolLevel = 0;
};

}  // namespace Cobbleton::Units
