#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "main/PlayerOptions.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/PlatformEvents.h"

namespace Cobbleton::Player {

// The headless player: runs the frame loop, feeds it the script's platform events and stops
// when the script ends, a limit is reached or a stop is requested (SIGINT, SIGTERM).
class Player {
public:
    explicit Player(PlayerOptions options);
    ~Player();

    // Returns the process exit code.
    int Run(const std::atomic<bool>& stopRequested);

private:
    void OnPlatformEvent(const Kestrel::Engine::PlatformEvent& event);
    bool LimitReached() const;

    PlayerOptions options_;
    std::shared_ptr<Kestrel::Engine::ManualClock> manualClock_;
    std::unique_ptr<Kestrel::Engine::FrameLoop> loop_;
    std::unique_ptr<Kestrel::Engine::FrameDriver> driver_;
    std::unique_ptr<Kestrel::Engine::PlatformEvents> events_;
    std::optional<Kestrel::Engine::InputScript> script_;
    std::shared_ptr<Kestrel::Content::ContentSystem> content_;
    bool quitRequested_ = false;
};

}  // namespace Cobbleton::Player
