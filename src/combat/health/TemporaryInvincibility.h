#pragma once

#include <memory>

#include <utility>

#include "platform/base/IDisposable.h"

namespace Cobbleton::Combat {

// On the player team entity: seconds of invincibility left, and the reload hold kept meanwhile.
// Its stash disposes it, so removing it releases the hold.
struct TemporaryInvincibility {
    float time = 0;
    std::shared_ptr<Kestrel::IDisposable> reloadingLock;

    void Dispose() {
        if (reloadingLock != nullptr) {
            std::shared_ptr<Kestrel::IDisposable> hold = std::move(reloadingLock);
            hold->Dispose();
        }
    }
};

// No health regeneration (the dead player).
struct HealthRegenerationBlockFlag {};

}  // namespace Cobbleton::Combat
