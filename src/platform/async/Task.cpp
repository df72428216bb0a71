/*
 * Settles a task's outcome and hands control to its waiters. StoreFailure only records the
 * outcome; Complete then publishes it and resumes them. Release, Forget and Complete share
 * observed_, so a fault is reported at most once, whichever meets it first.
 */
#include "platform/async/Task.h"

#include "platform/async/UnobservedFailureReport.h"

namespace Kestrel::Detail {

bool IsCancellation(const std::exception_ptr& failure) noexcept {
    if (!failure) {
        return false;
    }
    // Rethrowing lets the handler match the exception's type, derived types included.
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

TaskCoreBase& CheckedCore(TaskCoreBase* core) {
    if (core == nullptr) {
        throw InvalidOperationException("The task is empty");
    }
    return *core;
}

void TaskCoreBase::Release() noexcept {
    if (--refs_ != 0) {
        return;
    }
    if (status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        UnobservedFailureReport::Report(failure_);
    }
    Destroy();
}

void TaskCoreBase::Forget() noexcept {
    forgotten_ = true;
    if (status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        UnobservedFailureReport::Report(failure_);
    }
}

void TaskCoreBase::StoreFailure(std::exception_ptr failure) noexcept {
    // Classified before the move below empties the pointer; status_ stays Pending until Complete.
    outcome_ = IsCancellation(failure) ? TaskStatus::Canceled : TaskStatus::Faulted;
    failure_ = std::move(failure);
}

std::coroutine_handle<> TaskCoreBase::Complete(bool dropOwnReference) noexcept {
    status_ = outcome_;
    if (status_ == TaskStatus::Faulted && forgotten_ && !observed_) {
        observed_ = true;
        UnobservedFailureReport::Report(failure_);
    }
    if (!dropOwnReference) {
        // Pairs with the Release below: a count of 1 goes to 2 and back, leaving the caller's
        // reference intact.
        AddRef();
    }
    // Popping one at a time lets a waiter leave (its token fired) while an earlier one runs.
    while (TaskWaiter* waiter = waiters_.PopFront()) {
        // With waiters A and B, A resumes inside the loop and B's coroutine is returned.
        if (waiters_.Empty()) {
            // Every waiter holds a reference of its own, so this never frees the state under it.
            Release();
            if (waiter->continuation) {
                return waiter->continuation;
            }
            waiter->onCompleted(*waiter);
            return std::noop_coroutine();
        }
        waiter->Resume();
    }
    // Reached when nobody waited, or when the remaining waiters left while an earlier one ran.
    Release();
    return std::noop_coroutine();
}

}  // namespace Kestrel::Detail
