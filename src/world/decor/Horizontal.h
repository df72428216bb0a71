#pragma once

#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Gameplay::ObjectAnimations {

// The unit vector from `from` to `to` in the ground plane; zero when they are (nearly) above each
// other.
inline Kestrel::Engine::Vector3 HorizontalDirection(Kestrel::Engine::Vector3 from, Kestrel::Engine::Vector3 to) {
    Kestrel::Engine::Vector3 offset = to - from;
    offset.y = 0;
    const float length = offset.Magnitude();
    return length > 0.00001f ? offset / length : Kestrel::Engine::Vector3{};
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations
