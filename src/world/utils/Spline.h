#pragma once

#include <vector>

#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Utils {

// Builds the bent paths of flights: a straight line from origin to target, bent along world up
// and world right by an angle (largest half-way, nothing at the ends, whatever the direction of
// travel), sampled at `steps` points. One spline may serve several flights, one path at a time:
// it keeps the working values of its last computation.
class Spline {
public:
    static constexpr float MaxAngle = 90;

    // Points of a path, the start included; designers give at least 2 (reading fewer warns).
    int steps = 5;
    // Degrees.
    float angle = 60;
    // World units of bend per radian of bend angle, along up and along right.
    float verticalOffsetMultiplier = 0;
    float horizontalOffsetMultiplier = 0;

    // Clears `path` and fills it with the bent path; `additiveAngle` (degrees) adds to `angle`,
    // the sum bounded to ±MaxAngle. With `steps` 1 or less the path is the origin alone.
    void CreateCurve(Kestrel::Engine::Vector3 origin, Kestrel::Engine::Vector3 target,
                     std::vector<Kestrel::Engine::Vector3>& path, float additiveAngle);
    // The point at fraction `percent` (clamped to 0..1) of a path; (0, 0, 0) for a path of fewer
    // than 2 points.
    Kestrel::Engine::Vector3 GetPointOnCurve(const std::vector<Kestrel::Engine::Vector3>& curve,
                                             float percent);

    // "steps", "angle", "verticalOffsetMultiplier", "horizontalOffsetMultiplier".
    static void DeclareFields(Kestrel::Engine::FieldList<Spline>& fields);

    // Working values of the last computation.
    float t = 0;
    Kestrel::Engine::Vector3 interpolatedPoint;
    float angleInRadians = 0;
    float verticalOffset = 0;
    float horizontalOffset = 0;
    Kestrel::Engine::Vector3 curvedPoint;
    int startIndex = 0;
    int index = 0;
    int endIndex = 0;
};

}  // namespace Cobbleton::Utils
