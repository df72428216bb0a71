#pragma once

#include <cstdint>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

// The engine's global random generator (xorshift128), seeded with InitState. It starts from seed 0,
// so runs repeat unless the application seeds it.
class Random {
public:
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(std::int32_t seed);
    static State GetState();
    static void SetState(State state);

    // Uniform in [minInclusive, maxExclusive); min when they are equal. With min > max the result
    // lies in (max, min].
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // A rotation drawn uniformly over all orientations.
    static Quaternion RotationUniform();
    // A point drawn uniformly from the disc of radius 1.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();

    // The raw 32-bit draw behind every operation.
    static std::uint32_t NextUInt();
};

}  // namespace Kestrel::Engine
