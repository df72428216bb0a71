#pragma once

namespace Cobbleton::Quest {

// Marks an entity a hint of the current quest points at; isOverrideTarget when it comes from the
// quest's own show-me objects.
struct HintTargetComponent {
    bool isOverrideTarget = false;
};

}  // namespace Cobbleton::Quest
