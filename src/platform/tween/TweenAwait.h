#pragma once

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

// Ends when the tween ends, completed or killed; ends cancelled only when `token` is cancelled.
[[nodiscard]] Task<> AwaitEnd(const Handle& tween, CancellationToken token = {},
                              TokenBehaviour behaviour = TokenBehaviour::KillTween);

// Kills the tween (without completing it) when `token` is cancelled; the link lasts as long as
// the tween.
void KillOnCancel(const Handle& tween, const CancellationToken& token);

}  // namespace Kestrel::Tween
