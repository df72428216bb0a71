#pragma once

#include "platform/engine/math/Vector3.h"

namespace Kestrel {

// A pose and lens for the world camera's current virtual camera.
class CameraValues {
public:
    CameraValues(Engine::Vector3 position, Engine::Vector3 rotation, float fieldOfView)
        : position(position), rotation(rotation), fieldOfView(fieldOfView) {}
    CameraValues(Engine::Vector3 rotation, float fieldOfView) : rotation(rotation), fieldOfView(fieldOfView) {}

    // `t` clamped to 0..1; Euler angles component by component, without wrapping.
    static CameraValues Lerp(const CameraValues& a, const CameraValues& b, float t);

    friend bool operator==(const CameraValues&, const CameraValues&) = default;

    Engine::Vector3 position;
    Engine::Vector3 rotation;  // Euler angles, degrees
    float fieldOfView = 60;
};

}  // namespace Kestrel
