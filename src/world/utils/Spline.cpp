/*
 * Turns two end points into a list of bent points and reads positions back from such a list.
 * CreateCurve fills a buffer owned by the caller and GetPointOnCurve interpolates in it, so a
 * curve must be built before it is sampled. Both store working values in members, which is why
 * neither is const.
 */
#include "world/utils/Spline.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Utils {

using Kestrel::Engine::Vector3;

namespace {
constexpr float Pi = 3.1415927f;
constexpr float Deg2Rad = 0.017453292f;

float Clamp01(float value) {
    // NaN goes to 0: a float-to-index conversion of NaN is undefined.
    if (!(value > 0)) {
        return 0;
    }
    return value < 1 ? value : 1;
}
}  // namespace

void Spline::CreateCurve(Vector3 origin, Vector3 target, std::vector<Vector3>& path, float additiveAngle) {
    path.clear();
    path.push_back(origin);
    // Leaving here also keeps `last` from being 0 in the division below.
    if (steps <= 1) {
        return;
    }
    const Vector3 delta = target - origin;
    const float last = static_cast<float>(steps - 1);
    for (int i = 1; i < steps; ++i) {
        t = static_cast<float>(i) / last;
        interpolatedPoint = origin + delta * Clamp01(t);
        // With `angle` 60 and an addition of 45, the sum 105 is cut to 90, about 1.571 radians; a
        // multiplier of 2 then moves the middle point by about 3.14 units.
        angleInRadians = std::clamp(angle + additiveAngle, -MaxAngle, MaxAngle) * Deg2Rad;
        const float s = std::sin(t * Pi) * angleInRadians;
        verticalOffset = verticalOffsetMultiplier * s;
        horizontalOffset = horizontalOffsetMultiplier * s;
        curvedPoint =
            interpolatedPoint + Vector3::Up() * verticalOffset + Vector3::Right() * horizontalOffset;
        path.push_back(curvedPoint);
    }
}

Vector3 Spline::GetPointOnCurve(const std::vector<Vector3>& curve, float percent) {
    if (curve.size() < 2) {
        return Vector3::Zero();
    }
    const int n = static_cast<int>(curve.size()) - 1;
    const float p = Clamp01(percent);
    startIndex = 0;
    endIndex = n;
    // With 5 points n is 4, so 0.6 gives floor(2.4) = 2 and `local` 0.4: the result lies 40% of
    // the way from point 2 to point 3. At 1 both indices are 4 and the last point comes back.
    index = std::min(static_cast<int>(std::floor(p * static_cast<float>(n))), n);
    const Vector3 a = curve[static_cast<std::size_t>(index)];
    const Vector3 b = curve[static_cast<std::size_t>(std::min(index + 1, n))];
    const float local =
        Clamp01((p - static_cast<float>(index) / static_cast<float>(n)) * static_cast<float>(n));
    return a + (b - a) * local;
}

void Spline::DeclareFields(Kestrel::Engine::FieldList<Spline>& fields) {
    fields.Add("steps", [](Spline& spline, const Kestrel::Engine::FieldValue& value) {
        value.Read(spline.steps);
        if (spline.steps < 2) {
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("{}, {}: steps {} is below 2, so every point on the path is (0, 0, 0)",
                            value.Context().Where(), value.Path(), spline.steps));
        }
    });
    fields.Add("angle", &Spline::angle)
        .Add("verticalOffsetMultiplier", &Spline::verticalOffsetMultiplier)
        .Add("horizontalOffsetMultiplier", &Spline::horizontalOffsetMultiplier);
}

}  // namespace Cobbleton::Utils
