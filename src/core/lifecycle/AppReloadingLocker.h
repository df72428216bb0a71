#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/lifecycle/IAppReloadingLocker.h"

namespace Kestrel {

// Idle (no holds, no reload), held (one or more holds: a reload waits) or reloading (the reload's
// handle is out: new holds wait until it is disposed). Handles compare by identity; disposing one
// twice changes nothing, and one that outlives the locker does nothing.
//
// A reload counts as in progress from the moment Obtain accepts it, also while it still waits for
// the holds to go, so two reloads asked for in one frame cannot both take the lock.
class AppReloadingLocker final : public IAppReloadingLocker {
public:
    AppReloadingLocker();
    ~AppReloadingLocker() override;

    Task<std::shared_ptr<IDisposable>> Hold() override;
    Task<std::shared_ptr<IDisposable>> Obtain() override;

    std::size_t HoldCount() const { return state_->externalLocks.size(); }
    // The handle of the reload in progress, or null.
    const IDisposable* InternalLock() const { return state_->internalLock; }

private:
    struct State {
        std::vector<const IDisposable*> externalLocks;
        const IDisposable* internalLock = nullptr;
        bool obtaining = false;
    };
    class HoldLock;
    class InprogressLock;

    static Task<std::shared_ptr<IDisposable>> HoldAsync(std::shared_ptr<State> state);
    static Task<std::shared_ptr<IDisposable>> ObtainAsync(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace Kestrel
