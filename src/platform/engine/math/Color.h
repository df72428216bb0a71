/*
 * Holds a float colour for arithmetic and a byte-per-channel colour, with conversions both ways.
 * Color's arithmetic works on all four channels and does not clamp, so intermediate results may
 * leave 0..1. Color32::FromColor brings them back into range when it quantises.
 */
#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Vector4.h"

namespace Kestrel::Engine {

// A linear RGBA colour with components in 0..1 (not clamped). == is approximate like Vector4's.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    // Default construction gives transparent black, the same as Clear(), whereas the constructor
    // called with three components makes an opaque colour.
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not the same as Red() + Green(): green is a little under 1, blue a little over 0, and that
    // sum would have alpha 2.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // A t outside 0..1 extrapolates: between channel values 0.2 and 0.6, t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // The weights sum to 1, so white gives 1 and pure green 0.587; alpha is ignored.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled as well: an opaque colour times 0.5 ends up with alpha 0.5.
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    friend constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

// 8 bits per channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Clamped to 0..1, then rounded to the nearest step.
    static Color32 FromColor(Color c);
    // Dividing by 255 maps a full byte to exactly 1, and FromColor turns the result back into the
    // same bytes.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Exact byte comparison, unlike Color's.
    friend constexpr bool operator==(Color32, Color32) = default;
};

std::ostream& operator<<(std::ostream& out, Color c);

}  // namespace Kestrel::Engine
