#pragma once

#include <exception>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"

namespace Kestrel {

// The producing side of a task that something other than a coroutine completes.
//
// Copies share one task. The first TrySet... completes it and resumes its waiters synchronously,
// inside the call, in the order they began waiting (each up to its next suspension); later calls
// are ignored and answer false. A failure that is an OperationCanceledException makes the task
// cancelled, any other makes it faulted.
//
// When the last CompletionSource handle is destroyed before the task completed, nobody can
// complete it any more: it ends cancelled, so its waiters do not stay suspended for ever.
// A handle always refers to a source (moving one copies it).
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : core_(new Detail::SourceCore<T>()) {}
    CompletionSource(const CompletionSource& other) noexcept : core_(other.core_) { core_->AddProducer(); }
    CompletionSource& operator=(CompletionSource other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~CompletionSource() { core_->ReleaseProducer(); }

    Kestrel::Task<T> Task() const noexcept { return Kestrel::Task<T>(core_); }
    TaskStatus Status() const noexcept { return core_->Status(); }
    bool IsCompleted() const noexcept { return core_->IsCompleted(); }

    template <class U = T>
    requires(!std::is_void_v<T> && std::constructible_from<T, U&&>) bool TrySetResult(U&& value) {
        return core_->TrySetValue(std::forward<U>(value));
    }
    bool TrySetResult() requires std::is_void_v<T> { return core_->TrySetValue(); }
    bool TrySetCanceled(CancellationToken token = {}) {
        return core_->TrySetFailure(std::make_exception_ptr(OperationCanceledException(std::move(token))));
    }
    bool TrySetException(std::exception_ptr failure) { return core_->TrySetFailure(std::move(failure)); }

private:
    Detail::SourceCore<T>* core_;
};

}  // namespace Kestrel
