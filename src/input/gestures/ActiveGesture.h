#pragma once

#include <cstdint>

#include "platform/engine/math/Vector2.h"

namespace Kestrel::Input {

// One pointer from its press to its release, with the running measures the gestures test.
class ActiveGesture {
public:
    ActiveGesture(std::int32_t inputId, Engine::Vector2 startPosition, double startTime);

    // Adds the pointer's new position; a move of (about) zero length changes only EndTime.
    // `screenWidth` and `screenHeight` in pixels (the current screen when left out).
    void SubmitPoint(Engine::Vector2 position, double time);
    void SubmitPoint(Engine::Vector2 position, double time, float screenWidth, float screenHeight);

    std::int32_t InputId = 0;
    double StartTime = 0;
    double EndTime = 0;
    Engine::Vector2 StartPosition;
    Engine::Vector2 PreviousPosition;
    Engine::Vector2 EndPosition;
    std::int32_t Samples = 1;
    // The cosine between the overall direction and the mean direction of the moves.
    float SwipeDirectionSameness = 1;
    float TravelDistance = 0;  // pixels
    // Per accepted move, the unit direction divided by the screen size: grows with the number of
    // moves, not with the distance.
    float RelativeTravelDistance = 0;
    // |EndPosition - StartPosition| over the screen's longer side.
    float Distance = 0;

private:
    Engine::Vector2 accumulatedNormalized;
};

}  // namespace Kestrel::Input
