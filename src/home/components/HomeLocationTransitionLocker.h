#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/localization/LocalizedString.h"

namespace Cobbleton::Home {

// Why travelling home is blocked right now.
enum class HomeTransitionLockType { MissingPlayer = 0, Condition = 1, Battle = 2, Chase = 3, Interaction = 4, Turret = 5 };

// The home-transition locks of the exploration stage (on one entity), and the hint of the most
// important one, which the HUD shows when the player taps the home button anyway.
struct HomeLocationTransitionLocker {
    std::vector<HomeTransitionLockType> activeLocks;
    Kestrel::Engine::LocalizedString highestPriorityLockHint;

    bool IsLocked() const { return !activeLocks.empty(); }
    bool Has(HomeTransitionLockType type) const {
        return std::find(activeLocks.begin(), activeLocks.end(), type) != activeLocks.end();
    }
};

// Whether any carriage at home has something to tell the player.
struct CarriageMirrorConditionsAggregator {
    bool shouldNotify = false;
    bool ShouldNotify() const { return shouldNotify; }
};

}  // namespace Cobbleton::Home
