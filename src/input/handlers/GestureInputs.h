/*
 * Plain value records that carry the details of a recognised gesture to event listeners. Their
 * numbers start at zero, and each defaulted equality compares every member with no tolerance for
 * floating-point differences.
 */
#pragma once

#include <cstdint>

#include "platform/engine/math/Vector2.h"

namespace Kestrel::Input {

struct TapInput {
    Engine::Vector2 PressPosition;
    // The point that SceneTappingController casts into the scene; it does not look at
    // PressPosition, so a tap that drifts counts where the finger lifted.
    Engine::Vector2 ReleasePosition;
    double TapDuration = 0;
    float TapDrift = 0;
    double TimeStamp = 0;
    friend bool operator==(const TapInput&, const TapInput&) = default;
};

struct SwipeInput {
    std::int32_t InputId = 0;
    Engine::Vector2 StartPosition;
    Engine::Vector2 PreviousPosition;
    Engine::Vector2 EndPosition;
    Engine::Vector2 SwipeDirection;
    float SwipeVelocity = 0;
    float RelativeSwipeVelocity = 0;
    float TravelDistance = 0;
    float RelativeTravelDistance = 0;
    double SwipeDuration = 0;
    float SwipeSameness = 0;
    friend bool operator==(const SwipeInput&, const SwipeInput&) = default;
};

struct PinchInput {
    enum class Direction { Shrink = 0, Expand = 1 };
    Direction direction = Direction::Shrink;
    // With the defaults, an unfilled record reads as a Shrink of distance 0; there is no separate
    // value for no pinch.
    float distance = 0;
    friend bool operator==(const PinchInput&, const PinchInput&) = default;
};

struct LongTapInput {
    std::int32_t InputId = 0;
    Engine::Vector2 StartPosition;
    Engine::Vector2 PreviousPosition;
    Engine::Vector2 EndPosition;
    double LongTapDuration = 0;
    double Progress = 0;
    friend bool operator==(const LongTapInput&, const LongTapInput&) = default;
};

struct DragInput {
    std::int32_t InputId = 0;
    Engine::Vector2 StartPosition;
    Engine::Vector2 PreviousPosition;
    Engine::Vector2 EndPosition;
    Engine::Vector2 DragOffset;
    Engine::Vector2 CameraRelativeDragOffset;
    double DragDuration = 0;
    float TravelDistance = 0;
    float RelativeTravelDistance = 0;
    friend bool operator==(const DragInput&, const DragInput&) = default;
};

}  // namespace Kestrel::Input
