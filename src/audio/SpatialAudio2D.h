#pragma once

#include <memory>

#include "platform/engine/math/Vector2.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Audio {

class AudioModuleSettings;
struct SpatialSettings;

// Attenuates spatial sound on the ground plane (x and z) from the listener's position.
class SpatialAudio2D {
public:
    SpatialAudio2D(Kestrel::Engine::Transform* listener, std::shared_ptr<AudioModuleSettings> settings);

    // (listener x, listener z); the origin without a listener.
    Kestrel::Engine::Vector2 ListenerPosition() const;
    // `volume` is a module volume; `engineVolume` comes out in the engine's scale. Audible while the
    // attenuated volume stays above the cutoff volume.
    bool CalculateSpatialVolume(Kestrel::Engine::Vector2 position, const SpatialSettings& settings, float volume,
                                float& engineVolume) const;

    void SetListener(Kestrel::Engine::Transform* listener) { listener_ = listener; }

private:
    Kestrel::Engine::Transform* listener_;
    std::shared_ptr<AudioModuleSettings> settings_;
};

}  // namespace Cobbleton::Audio
