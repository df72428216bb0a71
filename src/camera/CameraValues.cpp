/*
 * Blends two camera poses into a new one, leaving both inputs unchanged.
 */
#include "camera/CameraValues.h"

#include <algorithm>

namespace Kestrel {

CameraValues CameraValues::Lerp(const CameraValues& a, const CameraValues& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Halfway from 350 to 10 degrees gives 180, the long way round.
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    const auto mix3 = [&](Engine::Vector3 x, Engine::Vector3 y) {
        return Engine::Vector3{mix(x.x, y.x), mix(x.y, y.y), mix(x.z, y.z)};
    };
    return CameraValues(mix3(a.position, b.position), mix3(a.rotation, b.rotation), mix(a.fieldOfView, b.fieldOfView));
}

}  // namespace Kestrel
