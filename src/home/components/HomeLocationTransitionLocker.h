#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "home/components/HomeLocationTransitionLockType.h"
#include "platform/engine/localization/LocalizedString.h"

namespace Cobbleton::Home {

// One active travel lock. Once its cause has ended (shouldUnlock) the time counts down and the lock
// ends at 0 or below.
struct HomeTransitionLockData {
    float remainTime = 0;
    bool shouldUnlock = false;

    void Reset(float time) {
        remainTime = time;
        shouldUnlock = false;
    }
    void UnlockDelayed() { shouldUnlock = true; }
    // Whether the time is used up; a lock whose cause still holds never runs out.
    bool Update(float deltaTime) {
        if (!shouldUnlock) {
            return false;
        }
        remainTime -= deltaTime;
        return remainTime <= 0;
    }
};

// The active locks by type. A few entries at most: a flat list keeps lookups cheap and, taken from
// the collection pool with its capacity, adds nothing to allocate once a stage has run a while.
using HomeTransitionLockTable = std::vector<std::pair<HomeLocationTransitionLockType, HomeTransitionLockData>>;

// The home-transition locks of the exploration stage (on one entity), and the hint of the most
// important one, which the HUD shows when the player taps the home button anyway.
struct HomeLocationTransitionLocker {
    // Empty: no active lock has a hint.
    Kestrel::Engine::LocalizedString highestPriorityLockHint;
    std::unique_ptr<HomeTransitionLockTable> activeLocks;

    bool IsLocked() const { return activeLocks && !activeLocks->empty(); }
    bool Has(HomeLocationTransitionLockType type) const { return Find(type) != nullptr; }
    const HomeTransitionLockData* Find(HomeLocationTransitionLockType type) const {
        if (activeLocks) {
            for (const auto& [key, data] : *activeLocks) {
                if (key == type) {
                    return &data;
                }
            }
        }
        return nullptr;
    }
    HomeTransitionLockData* Find(HomeLocationTransitionLockType type) {
        return const_cast<HomeTransitionLockData*>(std::as_const(*this).Find(type));
    }
};

// Which sources of the home button's notification hold now.
struct CarriageMirrorConditionsAggregator {
    bool buildComplete = false;
    bool buildAvailable = false;
    bool upgradeAvailable = false;
    bool factoryCollectAvailable = false;

    bool ShouldNotify() const { return buildComplete || buildAvailable || upgradeAvailable || factoryCollectAvailable; }
};

// A cause of that lock type holds in this frame (on a one-frame entity).
struct HomeTransitionLockRequest {
    HomeLocationTransitionLockType type = HomeLocationTransitionLockType::MissingPlayer;
};

// A cause of that lock type does not hold in this frame (on a one-frame entity).
struct HomeTransitionUnlockRequest {
    HomeLocationTransitionLockType type = HomeLocationTransitionLockType::MissingPlayer;
};

// The entity of the unlock conditions' handler; IsLocked on it: the conditions are not met yet.
struct HomeLocationConditionLock {};

}  // namespace Cobbleton::Home
