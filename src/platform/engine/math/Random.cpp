#include "platform/engine/math/Random.h"

#include <cmath>

namespace Kestrel::Engine {

namespace {

Random::State Seeded(std::int32_t seed) {
    // The seed spread over the four words with the usual 32-bit LCG multiplier, so that nearby
    // seeds give unrelated sequences and no word starts at zero.
    Random::State state;
    state.s0 = static_cast<std::uint32_t>(seed);
    state.s1 = state.s0 * 1812433253u + 1u;
    state.s2 = state.s1 * 1812433253u + 1u;
    state.s3 = state.s2 * 1812433253u + 1u;
    return state;
}

Random::State& Global() {
    static Random::State state = Seeded(0);
    return state;
}

constexpr std::uint32_t MantissaMask = 0x007FFFFFu;

}  // namespace

void Random::InitState(std::int32_t seed) {
    Global() = Seeded(seed);
}
Random::State Random::GetState() {
    return Global();
}
void Random::SetState(State state) {
    Global() = state;
}

std::uint32_t Random::NextUInt() {
    State& s = Global();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::Value() {
    // 23 random bits over 2^23 - 1, so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & MantissaMask) / static_cast<float>(MantissaMask);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    const std::uint32_t draw = NextUInt();
    if (minInclusive < maxExclusive) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
    return static_cast<int>(minInclusive - static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    // Written so that t == 0 and t == 1 give the bounds exactly.
    return minInclusive * (1.0f - t) + maxInclusive * t;
}

Quaternion Random::RotationUniform() {
    // Uniform over the unit 3-sphere from three uniform numbers.
    const float u1 = Value();
    const float u2 = Value() * 2.0f * Mathf::PI;
    const float u3 = Value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

Vector2 Random::InsideUnitCircle() {
    const float radius = std::sqrt(Value());
    const float angle = Value() * 2.0f * Mathf::PI;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::OnUnitSphere() {
    const float z = Value() * 2.0f - 1.0f;
    const float angle = Value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

}  // namespace Kestrel::Engine
