#pragma once

#include <memory>

#include "platform/async/Task.h"

namespace Cobbleton::Ui {

// The fullscreen fade.
class IScreenFade {
public:
    virtual ~IScreenFade() = default;
    virtual void Disable() = 0;
};

// Runs one fade of the fullscreen fade and ends when it has finished; made by its factory
// (Di::IFactory<ScreenFadeAwaiter>), one per fade.
class ScreenFadeAwaiter {
public:
    virtual ~ScreenFadeAwaiter() = default;
    virtual Kestrel::Task<> FadeOut(Kestrel::CancellationToken token) = 0;
    virtual Kestrel::Task<> FadeIn(Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Ui
