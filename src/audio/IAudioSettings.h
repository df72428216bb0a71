#pragma once

#include "platform/async/Task.h"

namespace Cobbleton::Audio {

// The user's switches of the mixer's volume tracks.
class IAudioSettings {
public:
    enum class Track { Music = 0, SFX = 1, UI = 2 };

    virtual ~IAudioSettings() = default;
    // Loads the mixer; once loaded, does nothing more. A cancellation ends it quietly.
    virtual Kestrel::Task<> Initialize(Kestrel::CancellationToken token) = 0;
    virtual void Toggle(Track track, bool isActive) = 0;
};

}  // namespace Cobbleton::Audio
