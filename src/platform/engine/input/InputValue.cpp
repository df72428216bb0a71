/*
 * Reduces a stored value to one actuation number, and compares two values by type and raw bytes.
 */
#include "platform/engine/input/InputValue.h"

#include <cmath>

namespace Kestrel::Engine {

float InputValue::Magnitude() const {
    if (Empty()) {
        return 0;
    }
    if (Is<float>()) {
        return std::fabs(Get<float>());
    }
    if (Is<int>()) {
        return static_cast<float>(std::abs(Get<int>()));
    }
    if (Is<bool>()) {
        return Get<bool>() ? 1.0f : 0.0f;
    }
    if (Is<Vector2>()) {
        return Get<Vector2>().Magnitude();
    }
    return 1;
}

bool operator==(const InputValue& a, const InputValue& b) {
    // The type counts too: an int 1 and a float 1 are unequal, though Read converts between them.
    return a.type_ == b.type_ && a.size_ == b.size_ && std::memcmp(a.data_, b.data_, a.size_) == 0;
}

}  // namespace Kestrel::Engine
