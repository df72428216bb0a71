/*
 * Turns the listener's distance from a sound into an engine volume. CalculateSpatialVolume reads
 * the listener's place afresh on each call, hands it to the circle or box falloff, then clamps the
 * result and converts its scale. Both falloffs reduce the distance to a t from 0 to 1 and multiply
 * the volume by the spatial curve at t.
 */
#include "audio/SpatialAudio2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/AudioCue.h"
#include "audio/AudioModuleSettings.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Audio {

namespace {

using Kestrel::Engine::Vector2;

// Distance along the unit direction (dx, dz) from the centre to the edge of a box of that size.
float RayToBox(float dx, float dz, float sizeX, float sizeZ) {
    // An axis the ray doesn't move along can't be the one it leaves by, so it counts as infinitely
    // far. With direction (0.6, 0.8) and a 10 by 10 box, tx is 8.33 and tz 6.25, so the edge is
    // 6.25 away. A zero direction gives 0.
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float tx = std::abs(dx) > 0 ? (sizeX * 0.5F) / std::abs(dx) : inf;
    const float tz = std::abs(dz) > 0 ? (sizeZ * 0.5F) / std::abs(dz) : inf;
    const float t = std::min(tx, tz);
    return std::isinf(t) ? 0 : t;
}

float Circle(Vector2 listener, Vector2 p, const SpatialSettings& s, float volume) {
    float t = 0;
    // Equal radii leave t at 0 and skip the division by cutoffDistance.
    if (s.CutOffRadius() != s.zoneRadius) {
        const float d = std::hypot(listener.x - p.x, listener.y - p.y);
        t = std::clamp((d - s.zoneRadius) / s.cutoffDistance, 0.0F, 1.0F);
    }
    return s.spatial.Evaluate(t) * volume;
}

float Box(Vector2 listener, Vector2 p, const SpatialSettings& s, float volume) {
    const float vx = listener.x - p.x;
    const float vz = listener.y - p.y;
    const float innerX = s.zoneBounds.x;
    const float innerZ = s.zoneBounds.z;
    // The x part widens both axes.
    const float extra = s.CutoffBoxExtraSize().x;
    const float outerX = innerX + extra;
    const float outerZ = innerZ + extra;
    if (std::abs(vx) <= innerX * 0.5F && std::abs(vz) <= innerZ * 0.5F) {
        return volume;
    }
    if (std::abs(vx) > outerX * 0.5F || std::abs(vz) > outerZ * 0.5F) {
        return 0;
    }
    const float lengthSquared = vx * vx + vz * vz;
    const float length = std::sqrt(lengthSquared);
    float dx = 0;
    float dz = 0;
    if (length > 0.00001F) {
        dx = vx / length;
        dz = vz / length;
    }
    const float ri = RayToBox(dx, dz, innerX, innerZ);
    const float ro = RayToBox(dx, dz, outerX, outerZ);
    const float ri2 = ri * ri;
    const float ro2 = ro * ro;
    // The blend runs on squared distances: with edges at 5 and 10 and the listener at 7.5, t is
    // (56.25 - 25) / 75, about 0.42, not 0.5.
    const float t = ri2 == ro2 ? 0 : std::clamp((lengthSquared - ri2) / (ro2 - ri2), 0.0F, 1.0F);
    return s.spatial.Evaluate(t) * volume;
}

}  // namespace

SpatialAudio2D::SpatialAudio2D(Kestrel::Engine::Transform* listener, std::shared_ptr<AudioModuleSettings> settings)
    : listener_(listener), settings_(std::move(settings)) {}

Vector2 SpatialAudio2D::ListenerPosition() const {
    if (listener_ == nullptr) {
        return {0, 0};
    }
    const auto position = listener_->Position();
    return {position.x, position.z};
}

bool SpatialAudio2D::CalculateSpatialVolume(Vector2 position, const SpatialSettings& settings, float volume,
                                            float& engineVolume) const {
    const Vector2 listener = ListenerPosition();
    const float a = settings.isBox ? Box(listener, position, settings, volume) : Circle(listener, position, settings, volume);
    // The engine's clamp: below the low bound gives it, else above the high bound gives that.
    float clamped = a;
    if (clamped < settings.cutoffVolume) {
        clamped = settings.cutoffVolume;
    } else if (clamped > volume) {
        clamped = volume;
    }
    engineVolume = settings_ ? settings_->ToEngineVolume(clamped) : clamped * 0.5F;
    // Tests the volume before clamping, since the clamped one can't fall below the cutoff. A
    // volume equal to the cutoff is inaudible, yet engineVolume is set either way.
    return a > settings.cutoffVolume;
}

}  // namespace Cobbleton::Audio
