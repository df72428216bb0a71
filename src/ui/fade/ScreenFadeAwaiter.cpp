/*
 * Turns a screen fade into an awaitable call. Both directions create an entity carrying a
 * ScreenFadeComponent and then wait until that entity is disposed, which is how the end of the
 * fade is noticed.
 */
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/fade/ScreenFadeSettings.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

ScreenFadeAwaiter::ScreenFadeAwaiter(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<ScreenFadeSettings> settings)
    : world(std::move(world)), settings(std::move(settings)) {}

Kestrel::Task<> ScreenFadeAwaiter::FadeOut(Kestrel::CancellationToken token) {
    return FadeAsync(true, std::move(token));
}

Kestrel::Task<> ScreenFadeAwaiter::FadeIn(Kestrel::CancellationToken token) {
    return FadeAsync(false, std::move(token));
}

Kestrel::Task<> ScreenFadeAwaiter::FadeAsync(bool isFadeOut, Kestrel::CancellationToken token) {
    Kestrel::Ecs::World& ecs = world->Get();
    auto& stash = ecs.GetStash<ScreenFadeComponent>();
    // Set before the request is added, so that removing the component also calls its Dispose and
    // releases the input lock.
    if (!stash.IsDisposing()) {
        stash.MakeDisposing();
    }
    const Kestrel::Ecs::Entity entity = ecs.CreateEntity();
    ScreenFadeComponent request;
    // Without settings a fade lasts one second.
    request.duration = settings ? settings->fadeTime : 1.0F;
    request.isFadeOut = isFadeOut;
    stash.Add(entity, std::move(request));
    auto disposed = [entity] { return entity.IsDisposed(); };
    // Cancelling the token ends only this wait; the request entity is not removed here.
    auto done = Kestrel::WaitUntil(disposed, token);
    co_await done;
}

}  // namespace Cobbleton::Ui
