#include "platform/tween/TweenAwait.h"

#include <memory>
#include <utility>

#include "platform/async/CompletionSource.h"

namespace Kestrel::Tween {

namespace {

struct Wait {
    CompletionSource<> source;
    CancellationToken token;
    CancellationTokenRegistration registration;
    std::weak_ptr<TweenCore> tween;
    std::uint64_t listener = 0;
};

Task<> Await(const Handle& handle, CancellationToken token, TokenBehaviour behaviour, bool killedIsCanceled) {
    const auto& core = handle.Shared();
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
    auto registration = std::make_shared<CancellationTokenRegistration>(token.Register([weak] {
        if (const auto tween = weak.lock()) {
            tween->Kill(false);
        }
    }));
    // The tween keeps the registration until it ends.
    core->AddEndListener([registration](bool) { registration->Dispose(); });
}

}  // namespace Kestrel::Tween
