#pragma once

#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

// A half line; the direction is normalized on construction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Kestrel::Engine
