#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Ui {

class ScreenFadeSettings;

// The fullscreen fade: 1 shows the picture, 0 is black.
class IScreenFade {
public:
    virtual ~IScreenFade() = default;
    // To black; the screen then stays black. A NaN duration lasts the settings' fadeTime.
    virtual Kestrel::Task<> FadeOut(float duration, Kestrel::CancellationToken token) = 0;
    // Back to the picture.
    virtual Kestrel::Task<> FadeIn(float duration, Kestrel::CancellationToken token) = 0;
    // No fade at all, at once.
    virtual void Disable() = 0;
    // Full black, at once, held.
    virtual void BlackenScreen() = 0;
};

// One fade as an awaitable call: it requests the fade through a ScreenFadeComponent entity and ends
// when that entity is gone. Made per use by its factory.
class ScreenFadeAwaiter {
public:
    class Factory final : public Kestrel::Di::PlaceholderFactory<ScreenFadeAwaiter> {};

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<ScreenFadeSettings>>;

    ScreenFadeAwaiter(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<ScreenFadeSettings> settings);
    virtual ~ScreenFadeAwaiter() = default;

    virtual Kestrel::Task<> FadeOut(Kestrel::CancellationToken token);
    virtual Kestrel::Task<> FadeIn(Kestrel::CancellationToken token);

protected:
    // For doubles.
    ScreenFadeAwaiter() = default;

private:
    Kestrel::Task<> FadeAsync(bool isFadeOut, Kestrel::CancellationToken token);

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<ScreenFadeSettings> settings;
};

}  // namespace Cobbleton::Ui
