/*
 * Turns the end of a tween into something a coroutine can wait for, as a task or as an awaiter
 * that lives in the coroutine itself. In both, the tween's end and the token's cancellation
 * compete to finish the wait, and whichever comes first detaches the other, so the wait ends once.
 * An outcome already known when the wait begins is reported without registering anything.
 */
#include "platform/tween/TweenAwait.h"

#include <memory>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/async/OperationCanceledException.h"

namespace Kestrel::Tween {

namespace {

// State shared by the two callbacks of a task wait. The tween's end listener keeps it alive, so it
// refers back to the tween weakly; a strong pointer would close a cycle.
struct Wait {
    CompletionSource<> source;
    CancellationToken token;
    CancellationTokenRegistration registration;
    std::weak_ptr<TweenCore> tween;
    std::uint64_t listener = 0;
};

Task<> Await(const Handle& handle, CancellationToken token, TokenBehaviour behaviour, bool killedIsCanceled) {
    const auto& core = handle.Shared();
    // The token is looked at before the tween, so a cancelled token gives a cancelled task even if
    // the tween has already completed.
    if (token.IsCancellationRequested()) {
        if (core && behaviour == TokenBehaviour::KillTween) {
            core->Kill(false);
        }
        CompletionSource<> canceled;
        canceled.TrySetCanceled(token);
        return canceled.Task();
    }
    if (!core || !core->IsActive()) {
        CompletionSource<> ended;
        if (killedIsCanceled && !(core && core->IsComplete())) {
            ended.TrySetCanceled();
        } else {
            ended.TrySetResult();
        }
        return ended.Task();
    }
    auto wait = std::make_shared<Wait>();
    wait->tween = core;
    auto task = wait->source.Task();
    // The listener's number has to be stored before the token callback is registered, as that
    // callback uses it to detach the wait from the tween.
    wait->listener = core->AddEndListener([wait, killedIsCanceled](bool completed) {
        wait->registration.Dispose();
        if (completed || !killedIsCanceled) {
            wait->source.TrySetResult();
        } else {
            wait->source.TrySetCanceled();
        }
    });
    if (token.CanBeCanceled()) {
        wait->token = token;
        std::weak_ptr<Wait> weak = wait;
        // The callback holds the wait weakly (the wait holds the registration, the tween the wait).
        wait->registration = token.Register([weak, behaviour] {
            // This strong reference keeps the wait alive when removing the listener drops the
            // tween's own.
            const auto w = weak.lock();
            if (!w) {
                return;
            }
            // The wait ends cancelled first, so that the kill below cannot end it otherwise.
            w->source.TrySetCanceled(w->token);
            if (const auto tween = w->tween.lock()) {
                tween->RemoveEndListener(w->listener);
                if (behaviour == TokenBehaviour::KillTween) {
                    tween->Kill(false);
                }
            }
        });
    }
    return task;
}

}  // namespace

Task<> AwaitCompletion(const Handle& tween, CancellationToken token, TokenBehaviour behaviour) {
    return Await(tween, std::move(token), behaviour, true);
}

Task<> AwaitEnd(const Handle& tween, CancellationToken token, TokenBehaviour behaviour) {
    return Await(tween, std::move(token), behaviour, false);
}

// A coroutine may be destroyed while it is suspended here. The tween and the token hold plain
// pointers to members of this object, so both nodes must be off their lists before it goes.
CompletionAwaiter::~CompletionAwaiter() {
    if (tween_) {
        tween_->RemoveEndWaiter(waiter_);
    }
    token_.Unregister(cancelNode_);
}

bool CompletionAwaiter::await_ready() {
    if (token_.IsCancellationRequested()) {
        if (tween_) {
            tween_->Kill(false);
        }
        outcome_ = Outcome::Canceled;
        return true;
    }
    if (!tween_ || !tween_->IsActive()) {
        outcome_ = tween_ && tween_->IsComplete() ? Outcome::Completed : Outcome::Killed;
        return true;
    }
    return false;
}

// Reached only when await_ready returned false, so the tween is present and active.
void CompletionAwaiter::await_suspend(std::coroutine_handle<> continuation) noexcept {
    continuation_ = continuation;
    waiter_.onEnded = &OnEnded;
    waiter_.context = this;
    tween_->AddEndWaiter(waiter_);
    cancelNode_.invoke = &OnCanceled;
    cancelNode_.context = this;
    // Found not cancelled in await_ready, and nothing has run since.
    token_.RegisterUncancelled(cancelNode_);
}

void CompletionAwaiter::await_resume() const {
    // The exception carries the token only when that token ended the wait; a killed tween or an
    // empty handle gives one without it.
    if (outcome_ == Outcome::Canceled) {
        throw OperationCanceledException(token_);
    }
    if (outcome_ == Outcome::Killed) {
        throw OperationCanceledException();
    }
}

void CompletionAwaiter::OnEnded(TweenCore::EndWaiter& waiter, bool completed) noexcept {
    auto* self = static_cast<CompletionAwaiter*>(waiter.context);
    // DoKill has already taken the waiter off its list, so only the token is left to detach.
    self->token_.Unregister(self->cancelNode_);
    self->outcome_ = completed ? Outcome::Completed : Outcome::Killed;
    // Must stay last: the resumed coroutine may run on and destroy this awaiter.
    self->continuation_.resume();
}

void CompletionAwaiter::OnCanceled(Detail::CancellationCallbackNode& node) noexcept {
    auto* self = static_cast<CompletionAwaiter*>(node.context);
    // Off the tween first, so that the kill below cannot end the wait otherwise.
    self->tween_->RemoveEndWaiter(self->waiter_);
    self->outcome_ = Outcome::Canceled;
    // Inside the tween's completion callback this kill is put off until the callback returns, yet
    // the wait still ends as cancelled.
    self->tween_->Kill(false);
    self->continuation_.resume();
}

void KillOnCancel(const Handle& handle, const CancellationToken& token) {
    const auto& core = handle.Shared();
    if (!core || !core->IsActive() || !token.CanBeCanceled()) {
        return;
    }
    if (token.IsCancellationRequested()) {
        core->Kill(false);
        return;
    }
    std::weak_ptr<TweenCore> weak = core;
    // The tween's listener owns the registration, so the callback holds the tween weakly.
    // Listeners are dropped when the tween ends, so a restarted tween is no longer tied to the
    // token.
    auto registration = std::make_shared<CancellationTokenRegistration>(token.Register([weak] {
        if (const auto tween = weak.lock()) {
            tween->Kill(false);
        }
    }));
    // The tween keeps the registration until it ends.
    core->AddEndListener([registration](bool) { registration->Dispose(); });
}

}  // namespace Kestrel::Tween
