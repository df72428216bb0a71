#pragma once

#include <memory>
#include <optional>

#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"

namespace Cobbleton::Ui {

// A fade request. Anyone may create an entity with one, setting delay, duration and isFadeOut;
// ScreenFadeSystem takes it from there and removes the entity when the fade is over. Its stash
// disposes it, releasing the input lock, when it leaves its entity.
struct ScreenFadeComponent {
    float delay = 0;
    float duration = 0;
    float timer = 0;
    // The running fade; shared so that it can be awaited again.
    std::shared_ptr<Kestrel::Task<>> task;
    std::shared_ptr<Kestrel::IDisposable> inputLock;
    bool isFadeOut = false;

    bool HasStarted() const { return inputLock != nullptr; }
    // False until the request is accepted; then whether its fade (if any) has ended.
    bool IsDone() const;
    void Dispose();
};

// On a request whose fade-out tween has started.
struct ScreenFadeOutFlag {};
// On a request whose fade-in tween has started.
struct ScreenFadeInFlag {};

}  // namespace Cobbleton::Ui
