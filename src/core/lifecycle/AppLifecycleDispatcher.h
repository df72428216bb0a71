#pragma once

#include "platform/base/Event.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel {

// Turns the engine's pause and focus callbacks into one pause state and passes on each change
// once: leaving the application (pause and focus loss both arrive) gives one OnPause(true), coming
// back one OnPause(false). Made by its installer on a scene object of its own.
class AppLifecycleDispatcher final : public Engine::Component {
public:
    Event<bool>& OnPause() { return onPause_; }

    // Developer commands: the same check as the engine's callbacks.
    void Pause() { Check(true); }
    void Unpause() { Check(false); }

private:
    void OnApplicationPause(bool paused) override { Check(paused); }
    void OnApplicationFocus(bool hasFocus) override { Check(!hasFocus); }
    void Check(bool isPaused);

    Event<bool> onPause_;
    bool isAlreadyPaused = false;
};

}  // namespace Kestrel
