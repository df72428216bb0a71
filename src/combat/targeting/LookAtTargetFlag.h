#pragma once

namespace Cobbleton::Combat {

// Request: turn toward the current target, smoothly at the unit's rotation speed or at once;
// isComplete reports that the unit faces it.
struct LookAtTargetFlag {
    bool isSmoothRotation = false;
    bool isComplete = false;
};

}  // namespace Cobbleton::Combat
