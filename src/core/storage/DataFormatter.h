#pragma once

#include <concepts>
#include <cstdint>

#include "core/storage/IntPair.h"

namespace Kestrel {

// Converts engine floats and vectors to the compact whole numbers that saved states keep: a
// coordinate in thousandths, an angle in whole degrees, both truncated toward zero, computed in
// single precision. A product out of the 32-bit range saturates to the nearest bound and NaN
// gives 0, where a plain cast would be undefined.
//
// The vector forms work with any vector type that has float members x, y (and z) and a
// constructor from them, such as the engine's.
class DataFormatter {
public:
    static constexpr float Factor = 1000.0f;

    // The whole part of `value`, saturated to the 32-bit range; NaN gives 0.
    static std::int32_t Truncate(float value);

    std::int32_t Serialize(float value) const { return Truncate(value * Factor); }
    std::int32_t SerializeAngle(float value) const { return Truncate(value); }
    float DeserializeFloat(std::int32_t value) const { return static_cast<float>(value) / Factor; }
    float DeserializeAngle(std::int32_t value) const { return static_cast<float>(value); }

    template <class Vector>
    requires requires(const Vector& v) {
        { v.x } -> std::convertible_to<float>;
        { v.y } -> std::convertible_to<float>;
    } &&(!requires(const Vector& v) { v.z; })IntPair Serialize(const Vector& value) const {
        return IntPair{Serialize(static_cast<float>(value.x)), Serialize(static_cast<float>(value.y))};
    }

    template <class Vector>
    requires requires(const Vector& v) {
        { v.z } -> std::convertible_to<float>;
    }
    IntTriplet Serialize(const Vector& value) const {
        return IntTriplet{Serialize(static_cast<float>(value.x)), Serialize(static_cast<float>(value.y)),
                          Serialize(static_cast<float>(value.z))};
    }

    template <class Vector2>
    Vector2 DeserializeVector2(const IntPair& value) const {
        return Vector2{DeserializeFloat(value.x), DeserializeFloat(value.y)};
    }

    template <class Vector3>
    Vector3 DeserializeVector3(const IntTriplet& value) const {
        return Vector3{DeserializeFloat(value.x), DeserializeFloat(value.y), DeserializeFloat(value.z)};
    }
};

}  // namespace Kestrel
