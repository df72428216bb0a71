#pragma once

#include <concepts>
#include <cstddef>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/FramePool.h"
#include "platform/async/IntrusiveList.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

// Task<T>: the result of an asynchronous operation, and the coroutine type that produces it.
// Everything runs on the main thread.
//
// Starting. A coroutine returning Task<T> starts at once, inside the call, and runs until its
// first suspension; a failure is kept in the task, never thrown at the caller.
//
// Resuming. Frame-loop waits (FrameWaits.h) resume at their frame point. Awaiting a task that has
// completed does not suspend. Awaiting one that is still running resumes the awaiter
// synchronously when it completes, inside whatever completed it (a frame point, a completion
// source's TrySet..., a token's Cancel). Several waiters of one task resume in the order in which
// they began waiting, each running up to its next suspension before the next one resumes.
//
// Outcome. A coroutine that returns succeeds; one that lets an OperationCanceledException (or a
// type derived from it) escape is cancelled; any other escaping exception faults it. Awaiting a
// cancelled or faulted task rethrows the very exception it ended with.
//
// Ownership. A Task is a shared handle: copies refer to the same operation, and any of them can
// be awaited, stored, and polled (Status, Result, Exception) at any time. A coroutine frame holds
// itself alive while it runs and is freed when it has finished and the last handle is gone; it is
// never destroyed while suspended. So dropping every handle of an unfinished task does not stop
// it: it runs on, detached, and its result is discarded. A failure (not a cancellation) that
// nobody observed (by awaiting it, reading Result or Exception) goes to UnobservedFailureReport
// when the last handle goes, or at once for a task that was Forget()-ed. Discarding a task draws
// a [[nodiscard]] warning (an error in this build): keep it, await it, or Forget() it.
//
// Lifetime of what a coroutine points to. A coroutine frame holds its parameters (take them by
// value: a reference parameter dangles once the caller's statement ends) and whatever `this` or
// its pointers point to. A lambda that is a coroutine captures nothing: its captures live in the
// lambda object, which is gone after the call, not in the frame. The rule that keeps frames from outliving those: an object whose coroutines
// use it cancels them through a token before it dies (typically Cancel() in its destructor or
// Dispose). Cancelling ends every wait at once, synchronously, so the coroutine unwinds while the
// object is still whole. Every suspension ends eventually, so no frame leaks even without that:
// - frame-loop waits end cancelled when their FrameLoop is destroyed;
// - awaits of a completion source end cancelled when its last CompletionSource handle goes;
// - awaits of a task end when that task does.
// Only a coroutine that never lets go can leak: one that catches every cancellation and waits
// again, or one that holds the last handle of the completion source it awaits.
//
// Compiler note (g++ 12): keep each co_await a whole statement or the initializer of a named
// local, and build lambdas and tasks into named locals first:
//     auto task = Run([this] { ... });
//     auto value = co_await task;

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace Detail {

// One waiter of a task: a coroutine to resume, or a callback (combinators, cancellable awaits).
struct TaskWaiter : IntrusiveListNode {
    std::coroutine_handle<> continuation;
    void (*onCompleted)(TaskWaiter& waiter) noexcept = nullptr;
    void* context = nullptr;

    void Resume() noexcept {
        if (continuation) {
            continuation.resume();
        } else {
            onCompleted(*this);
        }
    }
};

// Whether a failure is a cancellation.
bool IsCancellation(const std::exception_ptr& failure) noexcept;

// The shared state of a task; intrusively counted. Coroutine promises, completion sources and
// combinators derive from it.
class TaskCoreBase {
public:
    TaskCoreBase(const TaskCoreBase&) = delete;
    TaskCoreBase& operator=(const TaskCoreBase&) = delete;

    void AddRef() noexcept { ++refs_; }
    void Release() noexcept;
    std::uint32_t RefCount() const noexcept { return refs_; }

    TaskStatus Status() const noexcept { return status_; }
    bool IsCompleted() const noexcept { return status_ != TaskStatus::Pending; }

    // Only while pending.
    void AddWaiter(TaskWaiter& waiter) noexcept { waiters_.PushBack(waiter); }
    void RemoveWaiter(TaskWaiter& waiter) noexcept { waiters_.Remove(waiter); }

    void MarkObserved() noexcept { observed_ = true; }
    // The failure of a completed task, or null when it succeeded; marks it observed.
    std::exception_ptr ObserveFailure() noexcept {
        observed_ = true;
        return failure_;
    }
    void RethrowIfFailed() {
        if (failure_) {
            observed_ = true;
            std::rethrow_exception(failure_);
        }
    }
    void Forget() noexcept;

    // Publishes the stored outcome and resumes the waiters in order. The caller's own reference
    // (dropOwnReference) or a temporary one keeps the state alive until the last waiter is handed
    // over; that waiter's coroutine is returned instead of resumed (symmetric transfer), or a
    // no-op handle.
    std::coroutine_handle<> Complete(bool dropOwnReference) noexcept;

protected:
    TaskCoreBase() = default;
    ~TaskCoreBase() = default;
    // Frees the state: the coroutine frame, or the heap object.
    virtual void Destroy() noexcept = 0;

    void StoreSuccess() noexcept { outcome_ = TaskStatus::Succeeded; }
    void StoreFailure(std::exception_ptr failure) noexcept;

private:
    std::exception_ptr failure_;
    IntrusiveList<TaskWaiter> waiters_;
    std::uint32_t refs_ = 0;
    TaskStatus status_ = TaskStatus::Pending;
    TaskStatus outcome_ = TaskStatus::Pending;
    bool observed_ = false;
    bool forgotten_ = false;
};

template <class T>
class TaskCore : public TaskCoreBase {
public:
    // Completed tasks only.
    const T& Value() {
        RethrowIfFailed();
        return *value_;
    }
    // Moves the result out when the caller holds the only reference, else copies it.
    T ExtractValue() {
        RethrowIfFailed();
        if (RefCount() == 1) {
            return std::move(*value_);
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            return *value_;
        } else {
            throw InvalidOperationException("A move-only task result is still shared by other handles");
        }
    }

protected:
    template <class U>
    void StoreValue(U&& value) {
        value_.emplace(std::forward<U>(value));
        StoreSuccess();
    }

private:
    std::optional<T> value_;
};

template <>
class TaskCore<void> : public TaskCoreBase {
public:
    void Value() { RethrowIfFailed(); }
    void ExtractValue() { RethrowIfFailed(); }

protected:
    void StoreValue() noexcept { StoreSuccess(); }
};

template <class T>
struct ResultReference {
    using type = const T&;
};
template <>
struct ResultReference<void> {
    using type = void;
};

// co_await on a task. Either way the awaiter holds a reference while it waits. `Owning` when
// awaiting a temporary: it adopts the temporary's reference and moves the result out when nobody
// else holds the task; awaiting a named task gives a reference to the result it keeps.
template <class T, bool Owning>
class TaskAwaiter {
public:
    explicit TaskAwaiter(TaskCore<T>* core) noexcept : core_(core) {
        if constexpr (!Owning) {
            core_->AddRef();
        }
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() { core_->Release(); }

    bool await_ready() const noexcept { return core_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> continuation) noexcept {
        waiter_.continuation = continuation;
        core_->AddWaiter(waiter_);
    }
    decltype(auto) await_resume() {
        if constexpr (Owning) {
            return core_->ExtractValue();
        } else {
            return core_->Value();
        }
    }

private:
    TaskCore<T>* core_;
    TaskWaiter waiter_;
};

// co_await task.SuppressCancellation(): a cancellation becomes a result (true for Task<void>,
// an empty optional for Task<T>); a fault is still thrown.
template <class T>
class SuppressedTaskAwaiter {
public:
    explicit SuppressedTaskAwaiter(TaskCore<T>* core) noexcept : core_(core) { core_->AddRef(); }
    SuppressedTaskAwaiter(SuppressedTaskAwaiter&& other) noexcept
        : core_(std::exchange(other.core_, nullptr)) {}
    SuppressedTaskAwaiter& operator=(SuppressedTaskAwaiter&&) = delete;
    ~SuppressedTaskAwaiter() {
        if (core_ != nullptr) {
            core_->Release();
        }
    }

    bool await_ready() const noexcept { return core_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> continuation) noexcept {
        waiter_.continuation = continuation;
        core_->AddWaiter(waiter_);
    }
    auto await_resume() {
        const bool canceled = core_->Status() == TaskStatus::Canceled;
        if (canceled) {
            core_->MarkObserved();
        }
        if constexpr (std::is_void_v<T>) {
            if (!canceled) {
                core_->Value();
            }
            return canceled;
        } else {
            return canceled ? std::optional<T>() : std::optional<T>(core_->ExtractValue());
        }
    }

private:
    TaskCore<T>* core_;
    TaskWaiter waiter_;
};

// co_await task.WithCancellation(token): ends cancelled as soon as `token` is, while the task
// itself runs on; otherwise gives the task's outcome. A task that has already finished gives its
// outcome even when the token is cancelled.
template <class T>
class CancellableTaskAwaiter {
public:
    CancellableTaskAwaiter(TaskCore<T>* core, CancellationToken token) noexcept
        : core_(core), token_(std::move(token)) {
        core_->AddRef();
    }
    CancellableTaskAwaiter(CancellableTaskAwaiter&& other) noexcept
        : core_(std::exchange(other.core_, nullptr)), token_(std::move(other.token_)) {}
    CancellableTaskAwaiter& operator=(CancellableTaskAwaiter&&) = delete;
    ~CancellableTaskAwaiter() {
        if (core_ != nullptr) {
            core_->RemoveWaiter(waiter_);
            token_.Unregister(cancelNode_);
            core_->Release();
        }
    }

    bool await_ready() noexcept {
        if (core_->IsCompleted()) {
            return true;
        }
        canceledByToken_ = token_.IsCancellationRequested();
        return canceledByToken_;
    }
    void await_suspend(std::coroutine_handle<> continuation) noexcept {
        continuation_ = continuation;
        waiter_.onCompleted = &OnTaskCompleted;
        waiter_.context = this;
        core_->AddWaiter(waiter_);
        cancelNode_.invoke = &OnCanceled;
        cancelNode_.context = this;
        token_.TryRegister(cancelNode_);
    }
    auto await_resume() {
        if (canceledByToken_) {
            throw OperationCanceledException(token_);
        }
        return core_->ExtractValue();
    }

private:
    static void OnTaskCompleted(TaskWaiter& waiter) noexcept {
        auto* self = static_cast<CancellableTaskAwaiter*>(waiter.context);
        self->token_.Unregister(self->cancelNode_);
        self->continuation_.resume();
    }
    static void OnCanceled(CancellationCallbackNode& node) noexcept {
        auto* self = static_cast<CancellableTaskAwaiter*>(node.context);
        self->core_->RemoveWaiter(self->waiter_);
        self->canceledByToken_ = true;
        self->continuation_.resume();
    }

    TaskCore<T>* core_;
    CancellationToken token_;
    TaskWaiter waiter_;
    CancellationCallbackNode cancelNode_;
    std::coroutine_handle<> continuation_;
    bool canceledByToken_ = false;
};

template <class T>
class TaskPromise;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
        // The running coroutine's own reference goes here; the frame may be freed inside.
        return coroutine.promise().Complete(true);
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase : public TaskCore<T> {
public:
    // The running coroutine holds itself alive until it finishes.
    TaskPromiseBase() noexcept { this->AddRef(); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { this->StoreFailure(std::current_exception()); }

    // Frames are recycled: a coroutine started every frame or every hit allocates nothing once
    // its frame size has been freed before.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object() noexcept;
    template <class U = T>
    requires std::constructible_from<T, U&&>
    void return_value(U&& value) { this->StoreValue(std::forward<U>(value)); }

private:
    void Destroy() noexcept override { std::coroutine_handle<TaskPromise>::from_promise(*this).destroy(); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { StoreValue(); }

private:
    void Destroy() noexcept override { std::coroutine_handle<TaskPromise>::from_promise(*this).destroy(); }
};

// The state behind a CompletionSource (and behind tasks made already completed).
template <class T>
class SourceCore final : public TaskCore<T> {
public:
    // Made by its first producer, who holds the first reference.
    SourceCore() noexcept {
        this->AddRef();
        producers_ = 1;
    }

    void AddProducer() noexcept {
        ++producers_;
        this->AddRef();
    }
    // The last producer gone before completing: nobody can complete it any more, so it ends
    // cancelled rather than leaving its waiters suspended for ever.
    void ReleaseProducer() noexcept {
        if (--producers_ == 0 && !this->IsCompleted()) {
            TrySetFailure(std::make_exception_ptr(
                OperationCanceledException("The completion source was destroyed before it completed.")));
        }
        this->Release();
    }

    template <class... U>
    bool TrySetValue(U&&... value) {
        if (this->IsCompleted()) {
            return false;
        }
        this->StoreValue(std::forward<U>(value)...);
        this->Complete(false).resume();
        return true;
    }
    bool TrySetFailure(std::exception_ptr failure) noexcept {
        if (this->IsCompleted()) {
            return false;
        }
        this->StoreFailure(std::move(failure));
        this->Complete(false).resume();
        return true;
    }

    // From the frames' pool too: a completion source made per wait reuses a block.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* state, std::size_t size) noexcept { FramePool::Free(state, size); }

private:
    void Destroy() noexcept override { delete this; }

    std::uint32_t producers_ = 0;
};

TaskCoreBase& CheckedCore(TaskCoreBase* core);

}  // namespace Detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ResultType = T;

    // An empty handle: every operation but IsValid and assignment throws InvalidOperationException.
    Task() noexcept = default;
    // Adds a reference to `core` (for the async layer's own types).
    explicit Task(Detail::TaskCore<T>* core) noexcept : core_(core) {
        if (core_ != nullptr) {
            core_->AddRef();
        }
    }
    Task(const Task& other) noexcept : Task(other.core_) {}
    Task(Task&& other) noexcept : core_(std::exchange(other.core_, nullptr)) {}
    Task& operator=(Task other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Task() {
        if (core_ != nullptr) {
            core_->Release();
        }
    }

    bool IsValid() const noexcept { return core_ != nullptr; }
    TaskStatus Status() const { return Core().Status(); }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The result of a task that succeeded; rethrows the failure of one that did not; throws
    // InvalidOperationException while it is pending.
    typename Detail::ResultReference<T>::type Result() const {
        auto& core = Core();
        if (!core.IsCompleted()) {
            throw InvalidOperationException("The task has not completed yet");
        }
        return core.Value();
    }
    // The exception a cancelled or faulted task ended with; null otherwise. Counts as observing it.
    std::exception_ptr Exception() const {
        auto& core = Core();
        return core.IsCompleted() ? core.ObserveFailure() : nullptr;
    }

    // Lets the task run on without anyone awaiting it; a fault (not a cancellation) goes to
    // UnobservedFailureReport as soon as it happens. This handle becomes empty.
    void Forget() noexcept {
        if (core_ != nullptr) {
            core_->Forget();
            std::exchange(core_, nullptr)->Release();
        }
    }

    auto operator co_await() const& { return Detail::TaskAwaiter<T, false>(&Core()); }
    auto operator co_await() && {
        Core();
        return Detail::TaskAwaiter<T, true>(std::exchange(core_, nullptr));
    }
    auto SuppressCancellation() const { return Detail::SuppressedTaskAwaiter<T>(&Core()); }
    auto WithCancellation(CancellationToken token) const {
        return Detail::CancellableTaskAwaiter<T>(&Core(), std::move(token));
    }

    template <class U = T>
    requires(!std::is_void_v<T> && std::constructible_from<T, U&&>) static Task FromResult(U&& value) {
        auto* core = new Detail::SourceCore<T>();
        core->TrySetValue(std::forward<U>(value));
        Task task(core);
        core->ReleaseProducer();
        return task;
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto* core = new Detail::SourceCore<T>();
        core->TrySetValue();
        Task task(core);
        core->ReleaseProducer();
        return task;
    }
    static Task FromException(std::exception_ptr failure) {
        auto* core = new Detail::SourceCore<T>();
        core->TrySetFailure(std::move(failure));
        Task task(core);
        core->ReleaseProducer();
        return task;
    }
    static Task FromCanceled(CancellationToken token = {}) {
        return FromException(std::make_exception_ptr(OperationCanceledException(std::move(token))));
    }

    // For the async layer's combinators.
    Detail::TaskCore<T>* CorePointer() const noexcept { return core_; }

private:
    Detail::TaskCore<T>& Core() const {
        return static_cast<Detail::TaskCore<T>&>(Detail::CheckedCore(core_));
    }

    Detail::TaskCore<T>* core_ = nullptr;
};

namespace Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(this);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(this);
}

}  // namespace Detail

}  // namespace Kestrel
