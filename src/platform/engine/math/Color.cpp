/*
 * Converts a float colour to bytes and prints one as text.
 */
#include "platform/engine/math/Color.h"

#include <cmath>
#include <ostream>

namespace Kestrel::Engine {

Color32 Color32::FromColor(Color c) {
    const auto channel = [](float v) {
        // Clamping comes first because 1.2 * 255 = 306 would not fit a byte; 0.5 gives 127.5,
        // which lround takes to 128.
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace Kestrel::Engine
