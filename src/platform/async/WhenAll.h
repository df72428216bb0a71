#pragma once

#include <cstddef>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

// WhenAll(tasks): succeeds when every task has, with their results in input order (a vector for a
// vector of Task<T>, a tuple for several tasks, where a Task<void> gives std::monostate; nothing
// when every task is a Task<void>). It ends at once with the first failure (fault or
// cancellation) among the tasks, rethrowing that very exception, without waiting for the others;
// among tasks that have already finished, the first in input order counts. The tasks it was given
// count as observed: failures after the first are dropped, not reported.
// The results are copied out of tasks the caller keeps (their own results stay), and moved out of
// tasks handed over (a vector or tasks passed as rvalues: WhenAll(std::move(tasks))). A move-only
// result cannot be copied, so tasks of one must be handed over: keeping them does not compile. A
// handed-over task still shared by another handle fails the join with InvalidOperationException.
//
// WhenAny(tasks): ends as soon as one task does, with that task's index when it succeeded, or with
// its failure; among tasks that have already finished, the first in input order wins. The others
// run on, and are not observed by it.
//
// Neither cancels the tasks left running: give them a token for that. Both resume their own
// waiters synchronously inside the completion of the task that decides them.

namespace Detail {

template <class T>
using ResultSlot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
ResultSlot<T> TakeSlot(TaskCoreBase& core) {
    if constexpr (std::is_void_v<T>) {
        static_cast<TaskCore<void>&>(core).ExtractValue();
        return {};
    } else {
        return static_cast<TaskCore<T>&>(core).ExtractValue();
    }
}

// Waits on several tasks; Decide(index) is called as each input is found completed, in order
// of completion (inputs already completed when it starts: in input order), until it answers true.
template <class R>
class JoinCore : public TaskCore<R> {
public:
    JoinCore(const JoinCore&) = delete;
    JoinCore& operator=(const JoinCore&) = delete;

protected:
    explicit JoinCore(std::size_t count) : inputs_(count) { this->AddRef(); }
    ~JoinCore() {
        for (auto& input : inputs_) {
            if (input.core != nullptr) {
                input.core->Release();
            }
        }
    }

    void Attach(std::size_t index, TaskCoreBase* core) {
        if (core == nullptr) {
            throw ArgumentNullException("An empty task cannot be awaited");
        }
        Input& input = inputs_[index];
        input.core = core;
        input.index = index;
        input.onCompleted = &OnInputCompleted;
        input.context = this;
        core->AddRef();
    }

    // After every input is attached and a task handle of this join exists.
    void Start() noexcept {
        for (auto& input : inputs_) {
            if (finished_) {
                return;
            }
            if (input.core->IsCompleted()) {
                if (Decide(input.index)) {
                    Finish();
                }
            } else {
                input.core->AddWaiter(input);
            }
        }
    }

    std::size_t InputCount() const noexcept { return inputs_.size(); }
    TaskCoreBase& InputCore(std::size_t index) const noexcept { return *inputs_[index].core; }
    // Stores the outcome of the join and answers true once it is decided.
    virtual bool Decide(std::size_t index) noexcept = 0;

private:
    struct Input : TaskWaiter {
        TaskCoreBase* core = nullptr;
        std::size_t index = 0;
    };

    static void OnInputCompleted(TaskWaiter& waiter) noexcept {
        auto& input = static_cast<Input&>(waiter);
        auto* self = static_cast<JoinCore*>(input.context);
        if (self->Decide(input.index)) {
            self->Finish();
        }
    }

    void Finish() noexcept {
        finished_ = true;
        for (auto& input : inputs_) {
            input.core->RemoveWaiter(input);
            std::exchange(input.core, nullptr)->Release();
        }
        this->Complete(true).resume();
    }

    std::vector<Input> inputs_;
    bool finished_ = false;
};

template <class T>
using WhenAllVectorResult = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

template <class T>
class WhenAllVectorCore final : public JoinCore<WhenAllVectorResult<T>> {
public:
    explicit WhenAllVectorCore(std::size_t count)
        : JoinCore<WhenAllVectorResult<T>>(count), remaining_(count) {}
    using JoinCore<WhenAllVectorResult<T>>::Attach;
    using JoinCore<WhenAllVectorResult<T>>::Start;

private:
    bool Decide(std::size_t index) noexcept override {
        auto& input = this->InputCore(index);
        if (input.Status() != TaskStatus::Succeeded) {
            this->StoreFailure(input.ObserveFailure());
            return true;
        }
        if (--remaining_ > 0) {
            return false;
        }
        try {
            if constexpr (std::is_void_v<T>) {
                this->StoreValue();
            } else {
                std::vector<T> results;
                results.reserve(this->InputCount());
                for (std::size_t i = 0; i < this->InputCount(); ++i) {
                    results.push_back(static_cast<TaskCore<T>&>(this->InputCore(i)).ExtractValue());
                }
                this->StoreValue(std::move(results));
            }
        } catch (...) {
            this->StoreFailure(std::current_exception());
        }
        return true;
    }
    void Destroy() noexcept override { delete this; }

    std::size_t remaining_;
};

template <class... Ts>
using WhenAllTupleResult =
    std::conditional_t<(std::is_void_v<Ts> && ...), void, std::tuple<ResultSlot<Ts>...>>;

template <class... Ts>
class WhenAllTupleCore final : public JoinCore<WhenAllTupleResult<Ts...>> {
public:
    WhenAllTupleCore() : JoinCore<WhenAllTupleResult<Ts...>>(sizeof...(Ts)), remaining_(sizeof...(Ts)) {}
    using JoinCore<WhenAllTupleResult<Ts...>>::Attach;
    using JoinCore<WhenAllTupleResult<Ts...>>::Start;

private:
    bool Decide(std::size_t index) noexcept override {
        auto& input = this->InputCore(index);
        if (input.Status() != TaskStatus::Succeeded) {
            this->StoreFailure(input.ObserveFailure());
            return true;
        }
        if (--remaining_ > 0) {
            return false;
        }
        try {
            Store(std::index_sequence_for<Ts...>());
        } catch (...) {
            this->StoreFailure(std::current_exception());
        }
        return true;
    }
    template <std::size_t... Is>
    void Store(std::index_sequence<Is...>) {
        if constexpr ((std::is_void_v<Ts> && ...)) {
            (TakeSlot<Ts>(this->InputCore(Is)), ...);
            this->StoreValue();
        } else {
            this->StoreValue(std::tuple<ResultSlot<Ts>...>(TakeSlot<Ts>(this->InputCore(Is))...));
        }
    }
    void Destroy() noexcept override { delete this; }

    std::size_t remaining_;
};

class WhenAnyCore final : public JoinCore<std::size_t> {
public:
    explicit WhenAnyCore(std::size_t count) : JoinCore<std::size_t>(count) {}
    using JoinCore<std::size_t>::Attach;
    using JoinCore<std::size_t>::Start;

private:
    bool Decide(std::size_t index) noexcept override {
        auto& input = InputCore(index);
        if (input.Status() == TaskStatus::Succeeded) {
            StoreValue(index);
        } else {
            StoreFailure(input.ObserveFailure());
        }
        return true;
    }
    void Destroy() noexcept override { delete this; }
};

// Whether the join may copy the result out of a task that others still hold.
template <class T>
inline constexpr bool CopyableResult = std::is_void_v<T> || std::is_copy_constructible_v<T>;

template <class T>
struct TaskTraits : std::false_type {};
template <class T>
struct TaskTraits<Task<T>> : std::true_type {
    using Result = T;
};
template <class Arg>
using TaskResultOf = typename TaskTraits<std::remove_cvref_t<Arg>>::Result;

// A forwarded task argument that the caller gives up (a non-const rvalue).
template <class Arg>
inline constexpr bool HandedOver =
    !std::is_lvalue_reference_v<Arg> && !std::is_const_v<std::remove_reference_t<Arg>>;

// A task argument of WhenAll: any task handed over, or a kept one whose result can be copied.
template <class Arg>
concept JoinableTask = TaskTraits<std::remove_cvref_t<Arg>>::value &&
    (HandedOver<Arg> || CopyableResult<TaskResultOf<Arg>>);

// Drops the caller's handle of a task handed over, so that the join may move its result out.
template <class Arg>
void ReleaseHandedOver(Arg&& task) {
    if constexpr (HandedOver<Arg>) {
        std::remove_cvref_t<Arg> released(std::move(task));
    }
}

template <class T>
Task<WhenAllVectorResult<T>> WhenAllOf(std::vector<Task<T>> tasks) {
    using R = WhenAllVectorResult<T>;
    if (tasks.empty()) {
        if constexpr (std::is_void_v<T>) {
            return Task<void>::CompletedTask();
        } else {
            return Task<R>::FromResult(R());
        }
    }
    auto* core = new WhenAllVectorCore<T>(tasks.size());
    try {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            core->Attach(i, tasks[i].CorePointer());
        }
    } catch (...) {
        core->Release();
        throw;
    }
    for (const auto& task : tasks) {
        task.CorePointer()->MarkObserved();
    }
    tasks.clear();
    Task<R> task(core);
    core->Start();
    return task;
}

// Makes the join's task before starting it, so that a join decided at once is not freed.
template <class R, class Core>
Task<R> StartJoin(Core* core) {
    Task<R> task(core);
    core->Start();
    return task;
}

}  // namespace Detail

// Tasks the caller keeps: their results are copied, so a move-only result is refused here.
template <class T>
requires Detail::CopyableResult<T> Task<Detail::WhenAllVectorResult<T>> WhenAll(
    const std::vector<Task<T>>& tasks) {
    return Detail::WhenAllOf<T>(tasks);
}

// Tasks handed over: the vector is left empty and the results are moved out.
template <class T>
Task<Detail::WhenAllVectorResult<T>> WhenAll(std::vector<Task<T>>&& tasks) {
    return Detail::WhenAllOf<T>(std::move(tasks));
}

template <class... Args>
requires(sizeof...(Args) > 0 &&
         (Detail::JoinableTask<Args> &&
          ...)) Task<Detail::WhenAllTupleResult<Detail::TaskResultOf<Args>...>> WhenAll(Args&&... tasks) {
    using R = Detail::WhenAllTupleResult<Detail::TaskResultOf<Args>...>;
    auto* core = new Detail::WhenAllTupleCore<Detail::TaskResultOf<Args>...>();
    try {
        std::size_t index = 0;
        (core->Attach(index++, tasks.CorePointer()), ...);
    } catch (...) {
        core->Release();
        throw;
    }
    (tasks.CorePointer()->MarkObserved(), ...);
    (Detail::ReleaseHandedOver(std::forward<Args>(tasks)), ...);
    return Detail::StartJoin<R>(core);
}

template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) {
        throw ArgumentException("WhenAny needs at least one task");
    }
    auto* core = new Detail::WhenAnyCore(tasks.size());
    try {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            core->Attach(i, tasks[i].CorePointer());
        }
    } catch (...) {
        core->Release();
        throw;
    }
    return Detail::StartJoin<std::size_t>(core);
}

template <class... Ts>
requires(sizeof...(Ts) > 0) Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
    auto* core = new Detail::WhenAnyCore(sizeof...(Ts));
    try {
        std::size_t index = 0;
        (core->Attach(index++, tasks.CorePointer()), ...);
    } catch (...) {
        core->Release();
        throw;
    }
    return Detail::StartJoin<std::size_t>(core);
}

}  // namespace Kestrel
