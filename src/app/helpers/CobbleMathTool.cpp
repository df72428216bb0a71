/*
 * Solves the crossing of a ray and a circle from x and z alone; height is ignored.
 */
#include "app/helpers/CobbleMathTool.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"

namespace Cobbleton::Helpers {

float CobbleMathTool::GetAmmoFlightDistance(const Kestrel::Engine::Vector3& start,
                                            const Kestrel::Engine::Vector3& direction,
                                            const Kestrel::Engine::Vector3& origin, float boundRadius) {
    const float lx = start.x - origin.x;
    const float lz = start.z - origin.z;
    const float b = direction.x * lx + direction.z * lz;
    // Squared distance from the centre to the ray's line.
    const float d2 = lx * lx + lz * lz - b * b;
    const float r2 = boundRadius * boundRadius;
    if (d2 > r2) {
        Kestrel::Engine::Debug::LogError(MissMessage);
        return std::numeric_limits<float>::infinity();
    }
    // Start (1, 0, 3), direction (1, 0, 0), origin zero and radius 5: b is 1, d2 is 9, so the
    // result is 4 - 1 = 3.
    return std::sqrt(r2 - d2) - b;
}

}  // namespace Cobbleton::Helpers
