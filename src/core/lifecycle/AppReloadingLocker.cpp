/*
 * Keeps reloads and holds apart: a hold waits while a reload is in progress, and a reload waits
 * until no holds remain. Both hand out handles whose disposal ends them. Coroutines share
 * ownership of the state while handles only watch it, so a handle disposed after the state is gone
 * does nothing.
 */
#include "core/lifecycle/AppReloadingLocker.h"

#include <algorithm>
#include <utility>

#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

class AppReloadingLocker::HoldLock final : public IDisposable {
public:
    explicit HoldLock(const std::shared_ptr<State>& locks) : locks_(locks) {}
    void Dispose() override {
        if (auto locks = locks_.lock()) {
            // The list holds plain addresses used as identities, and only disposal takes one out.
            std::erase(locks->externalLocks, this);
        }
        // Makes a second disposal do nothing.
        locks_.reset();
    }

private:
    std::weak_ptr<State> locks_;
};

class AppReloadingLocker::InprogressLock final : public IDisposable {
public:
    explicit InprogressLock(const std::shared_ptr<State>& locker) : locker_(locker) {}
    void Dispose() override {
        // Only its own reload: a handle disposed late must not end another's.
        if (auto locker = locker_.lock(); locker && locker->internalLock == this) {
            locker->internalLock = nullptr;
        }
        locker_.reset();
    }

private:
    std::weak_ptr<State> locker_;
};

AppReloadingLocker::AppReloadingLocker() : state_(std::make_shared<State>()) {}

AppReloadingLocker::~AppReloadingLocker() = default;

Task<std::shared_ptr<IDisposable>> AppReloadingLocker::Hold() {
    return HoldAsync(state_);
}

Task<std::shared_ptr<IDisposable>> AppReloadingLocker::Obtain() {
    // One reload at a time: a second request fails at once, whether the first still waits or
    // already holds the lock.
    if (state_->internalLock != nullptr || state_->obtaining) {
        return Task<std::shared_ptr<IDisposable>>::FromException(std::make_exception_ptr(
            InvalidOperationException("Operation is not valid due to the current state of the object.")));
    }
    return ObtainAsync(state_);
}

Task<std::shared_ptr<IDisposable>> AppReloadingLocker::HoldAsync(std::shared_ptr<State> state) {
    auto reloading = [state] { return state->internalLock != nullptr; };
    // Only a granted reload blocks a hold; one still waiting does not, and the new hold prolongs
    // its wait.
    co_await WaitWhile(reloading);
    auto handle = std::make_shared<HoldLock>(state);
    state->externalLocks.push_back(handle.get());
    co_return handle;
}

Task<std::shared_ptr<IDisposable>> AppReloadingLocker::ObtainAsync(std::shared_ptr<State> state) {
    state->obtaining = true;
    // Clears the flag on failure too, so a wait that throws does not block later requests. On
    // success the lock is already set by then, leaving no gap between the two.
    ScopeGuard accepted([state] { state->obtaining = false; });
    auto noHolds = [state] { return state->externalLocks.empty(); };
    co_await WaitUntil(noHolds);
    auto handle = std::make_shared<InprogressLock>(state);
    state->internalLock = handle.get();
    co_return handle;
}

}  // namespace Kestrel
