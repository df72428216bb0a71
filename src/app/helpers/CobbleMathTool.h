#pragma once

#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Helpers {

struct CobbleMathTool {
    static constexpr const char* MissMessage = "Луч не пересекает окружность.";

    // How far a shot from `start` along `direction` (a unit vector) travels, in the horizontal
    // plane, until it leaves the circle of `boundRadius` around `origin`: the distance to the far
    // crossing. A ray whose line misses the circle logs an error and gives positive infinity.
    static float GetAmmoFlightDistance(const Kestrel::Engine::Vector3& start,
                                       const Kestrel::Engine::Vector3& direction,
                                       const Kestrel::Engine::Vector3& origin, float boundRadius);
};

}  // namespace Cobbleton::Helpers
