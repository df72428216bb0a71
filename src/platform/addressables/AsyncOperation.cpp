/*
 * Carries a content operation from running to done to destroyed. Succeed and Fail store the
 * outcome before Finish detaches the operation from its runner and raises the handlers, so a
 * handler sees the final state. The reference count is separate from shared_ptr ownership: Release
 * destroys the operation's work and result at zero, while handles may still hold the object and
 * see from its flag and version that it is gone. OperationRunner shares ownership of operations
 * while they run.
 */
#include "platform/addressables/AsyncOperation.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Content {

void AsyncOperationBase::Succeed(std::any result) {
    if (IsDone() || destroyed_) {
        return;
    }
    result_ = std::move(result);
    status_ = AsyncOperationStatus::Succeeded;
    Finish();
}

void AsyncOperationBase::Fail(std::exception_ptr error, std::any result) {
    if (IsDone() || destroyed_) {
        return;
    }
    result_ = std::move(result);
    exception_ = std::move(error);
    status_ = AsyncOperationStatus::Failed;
    Finish();
}

void AsyncOperationBase::Finish() {
    // Removal from the runner or a handler may drop the last other owner, so this copy keeps the
    // object alive until the function returns.
    const std::shared_ptr<AsyncOperationBase> keep = shared_from_this();
    if (runner_ != nullptr) {
        runner_->Remove(*this);
    }
    completed_.Raise(AsyncOperationHandle<void>(keep));
    completed_.Clear();
    // A handler may have released the last reference already; a second release must not follow.
    if (autoRelease_ && !destroyed_) {
        Release();
    }
}

void AsyncOperationBase::OnCompleted(std::function<void(AsyncOperationHandle<void>)> handler) {
    if (IsDone()) {
        handler(AsyncOperationHandle<void>(shared_from_this()));
        return;
    }
    completed_.Add(std::move(handler));
}

void AsyncOperationBase::Release() {
    if (destroyed_) {
        return;
    }
    if (--references_ <= 0) {
        Destroy();
    }
}

void AsyncOperationBase::Destroy() {
    const std::shared_ptr<AsyncOperationBase> keep = shared_from_this();
    destroyed_ = true;
    // Handles remember the version they were made with, so the increment makes them all stale.
    ++version_;
    if (runner_ != nullptr) {
        runner_->Remove(*this);
    }
    OnDestroy();
    completed_.Clear();
    result_.reset();
}

AsyncOperationBase& AsyncOperationHandle<void>::Checked() const {
    if (!IsValid()) {
        throw InvalidOperationException("Attempting to use an invalid operation handle");
    }
    return *operation_;
}

void AsyncOperationHandle<void>::Release() const {
    if (!IsValid()) {
        Engine::Debug::LogError("Attempting to release an invalid operation handle");
        return;
    }
    operation_->Release();
}

void ThrowNoResult(const AsyncOperationHandle<void>& handle, const char* type) {
    std::string state = handle.IsDone()
                            ? (handle.Status() == AsyncOperationStatus::Failed ? "failed" : "succeeded")
                            : "still running";
    if (const std::exception_ptr error = handle.OperationException()) {
        state += ": " + Engine::DescribeException(error);
    }
    throw InvalidCastException("Operation " + handle.DebugName() + " has no result of type " + type + " (" +
                               state + ")");
}

void OperationRunner::Add(const std::shared_ptr<AsyncOperationBase>& operation) {
    operation->AttachTo(this);
    running_.push_back(operation);
}

void OperationRunner::Remove(AsyncOperationBase& operation) {
    operation.AttachTo(nullptr);
    std::erase_if(running_, [&](const auto& entry) { return entry.get() == &operation; });
}

void OperationRunner::Clear() {
    // Detaching first leaves no operation with a pointer to a runner that may be about to end.
    for (const auto& operation : running_) {
        operation->AttachTo(nullptr);
    }
    running_.clear();
}

void OperationRunner::UpdateAll() {
    // Operations may finish, start or release others while they update.
    updating_ = running_;
    for (const auto& operation : updating_) {
        // An operation earlier in the pass may have finished or destroyed this one, which the
        // copied list still holds. Operations added during the pass wait for the next one.
        if (!operation->IsDone() && !operation->IsDestroyed()) {
            operation->Update();
        }
    }
    updating_.clear();
}

}  // namespace Kestrel::Content
