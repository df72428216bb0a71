#pragma once

#include <optional>

#include "platform/async/Task.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Audio {

// How one music cue gives way to the next.
struct MusicTransition {
    float fadeDuration = 0;
};

class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    // No transition: the default one.
    virtual Kestrel::Task<> LoadAndPlay(const Kestrel::Engine::AssetReference& musicReference,
                                        std::optional<MusicTransition> transition,
                                        Kestrel::CancellationToken token) = 0;
    virtual void Unload() = 0;
};

}  // namespace Cobbleton::Audio
