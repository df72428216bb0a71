#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Kestrel {

// Holds (locks, subscriptions, registrations) are shared_ptr<IDisposable>, compared by identity.
// Disposing twice must be harmless in every implementation.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A disposable that runs an action once, on the first Dispose.
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        if (auto action = std::exchange(action_, nullptr)) {
            action();
        }
    }
    bool IsDisposed() const { return !action_; }

private:
    std::function<void()> action_;
};

inline std::shared_ptr<IDisposable> MakeDisposable(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}

// Runs an action when the scope ends in any way (return, exception, co_return).
class ScopeGuard {
public:
    explicit ScopeGuard(std::function<void()> action) : action_(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (action_) {
            action_();
        }
    }
    void Dismiss() { action_ = nullptr; }

private:
    std::function<void()> action_;
};

// Disposes a held disposable when the scope ends.
class DisposeGuard {
public:
    explicit DisposeGuard(std::shared_ptr<IDisposable> held) : held_(std::move(held)) {}
    DisposeGuard(const DisposeGuard&) = delete;
    DisposeGuard& operator=(const DisposeGuard&) = delete;
    ~DisposeGuard() {
        if (held_) {
            held_->Dispose();
        }
    }

private:
    std::shared_ptr<IDisposable> held_;
};

}  // namespace Kestrel
