/*
 * Runs a repeating tick as a coroutine whose lifetime is governed by a cancellation token. Play
 * swaps in a new token and starts a loop; Stop and OnDestroy cancel it.
 */
#include "world/utilities/Timer.h"

#include <chrono>

#include "platform/async/FrameWaits.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Gameplay::Common {

Timer::Timer() : Timer(0) {}

Timer::Timer(float tick) : tick(tick) {
    DropAllMessages();
}

Timer::~Timer() = default;

void Timer::DeclareFields(Kestrel::Engine::FieldList<Timer>& fields) {
    fields.Add("tick", &Timer::tick);
}

Kestrel::ReloadableCancellationTokenSource& Timer::TokenSource() {
    // Renews a source that is no longer valid, without starting a loop.
    if (!tokenSource.IsValid()) {
        tokenSource.CancelAndReload();
    }
    return tokenSource;
}

void Timer::Play() {
    if (IsDestroyed() || IsBeingDestroyed()) {
        return;
    }
    // Cancelling the old token first ends any earlier loop, so two never tick side by side.
    tokenSource.CancelAndReload();
    Tick(tokenSource.Token()).Forget();
}

void Timer::Stop() {
    tokenSource.Cancel();
}

void Timer::OnDestroy() {
    Stop();
}

Kestrel::Task<> Timer::Tick(Kestrel::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        onTick.Raise();
        // A handler may have stopped or destroyed the timer: then the token says so, and `this` is
        // not touched again.
        if (token.IsCancellationRequested()) {
            break;
        }
        // The field is read anew each round, so a changed interval applies from the next wait.
        // Cancellation comes back as a result, and the loop then ends without touching members.
        const bool cancelled =
            co_await Kestrel::Delay(std::chrono::duration<float>(tick), Kestrel::DelayType::DeltaTime, token)
                .SuppressCancellation();
        if (cancelled) {
            break;
        }
    }
}

}  // namespace Cobbleton::Gameplay::Common
