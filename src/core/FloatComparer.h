#pragma once

#include <cmath>

namespace Kestrel {

// The container's shared float equality: two floats are equal when they differ by at most the
// tolerance.
struct FloatComparer {
    static constexpr float DefaultTolerance = 0.00001f;

    bool Equals(float a, float b) const { return std::fabs(a - b) <= tolerance; }

    float tolerance = DefaultTolerance;
};

}  // namespace Kestrel
