#pragma once

#include <cstdint>

#include "platform/engine/math/Vector2.h"

namespace Kestrel::Input {

// One touch (or the mouse) as the pointer composite reads it; positions in screen pixels from the
// bottom left, the normalized ones divided by the screen's width and height.
struct PointerInput {
    std::int32_t pointerId = 0;
    bool isContact = false;
    Engine::Vector2 rawPosition;
    Engine::Vector2 normalizedPosition;
    Engine::Vector2 normalizedDeltaPosition;

    friend bool operator==(const PointerInput&, const PointerInput&) = default;
};

}  // namespace Kestrel::Input
