/*
 * Implements spring smoothing: the shorter SmoothDamp supplies the frame's delta time and
 * SmoothDampAngle the nearest equivalent angle, and both end in the full SmoothDamp.
 */
#include "platform/engine/math/Mathf.h"

#include "platform/engine/FrameLoop.h"

namespace Kestrel::Engine {

float CurrentDeltaTime() {
    auto* loop = FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().DeltaTime() : 0.0f;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The spring's exact solution over one step approximated by a Pade-like polynomial of omega * dt.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: with maxSpeed 4 and smoothTime 0.5, a gap of 10 is
    // treated as 2 and the working target moves closer to match.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Clearing the velocity as well keeps the next call from being carried past the target.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, CurrentDeltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // From 350 to 10 the shortest turn is +20, so the spring aims at 370; the result is not
    // wrapped back into 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace Kestrel::Engine
