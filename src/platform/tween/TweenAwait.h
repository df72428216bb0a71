#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/tween/Handle.h"

namespace Kestrel::Tween {

// What a cancelled token does to the tween a wait is on.
enum class TokenBehaviour {
    KillTween,   // the tween is killed where it stands (its kill callback runs, its completion does not)
    LeaveTween,  // only the wait ends; the tween runs on
};

// Ends when the tween completes; ends cancelled when it is killed without completing (kill all
// included) or when `token` is cancelled. An empty handle or a tween that has ended already ends
// at once, as it ended.
[[nodiscard]] Task<> AwaitCompletion(const Handle& tween, CancellationToken token = {},
                                     TokenBehaviour behaviour = TokenBehaviour::KillTween);

// co_await Completion(tween, token): AwaitCompletion's outcomes with TokenBehaviour::KillTween
// (a cancelled token kills the tween), without a task: the wait lives in the awaiting coroutine,
// so waiting allocates nothing. Keep it in a named local and await that.
class CompletionAwaiter {
public:
    CompletionAwaiter(std::shared_ptr<TweenCore> tween, CancellationToken token) noexcept
        : tween_(std::move(tween)), token_(std::move(token)) {}
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
    ~CompletionAwaiter();

    bool await_ready();
    void await_suspend(std::coroutine_handle<> continuation) noexcept;
    void await_resume() const;

private:
    enum class Outcome : std::uint8_t { Pending, Completed, Killed, Canceled };
    static void OnEnded(TweenCore::EndWaiter& waiter, bool completed) noexcept;
    static void OnCanceled(Detail::CancellationCallbackNode& node) noexcept;

    std::shared_ptr<TweenCore> tween_;
    CancellationToken token_;
    TweenCore::EndWaiter waiter_;
    Detail::CancellationCallbackNode cancelNode_;
    std::coroutine_handle<> continuation_;
    Outcome outcome_ = Outcome::Pending;
};

[[nodiscard]] inline CompletionAwaiter Completion(const Handle& tween, CancellationToken token = {}) noexcept {
    return CompletionAwaiter(tween.Shared(), std::move(token));
}

// Ends when the tween ends, completed or killed; ends cancelled only when `token` is cancelled.
[[nodiscard]] Task<> AwaitEnd(const Handle& tween, CancellationToken token = {},
                              TokenBehaviour behaviour = TokenBehaviour::KillTween);

// Kills the tween (without completing it) when `token` is cancelled; the link lasts as long as
// the tween.
void KillOnCancel(const Handle& tween, const CancellationToken& token);

}  // namespace Kestrel::Tween
