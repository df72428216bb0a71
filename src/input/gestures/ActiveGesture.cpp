/*
 * Keeps the running measures of one pointer. Each submitted point updates the end time, and a real
 * move also updates positions, direction and distances, which the gesture handlers later compare
 * with their thresholds.
 */
#include "input/gestures/ActiveGesture.h"

#include <algorithm>

#include "platform/engine/camera/Screen.h"
#include "platform/engine/math/Mathf.h"

namespace Kestrel::Input {

using Engine::Vector2;

ActiveGesture::ActiveGesture(std::int32_t inputId, Vector2 startPosition, double startTime)
    : InputId(inputId),
      StartTime(startTime),
      EndTime(startTime),
      StartPosition(startPosition),
      PreviousPosition(startPosition),
      EndPosition(startPosition) {}

void ActiveGesture::SubmitPoint(Vector2 position, double time) {
    SubmitPoint(position, time, static_cast<float>(Engine::Screen::Width()),
                static_cast<float>(Engine::Screen::Height()));
}

void ActiveGesture::SubmitPoint(Vector2 position, double time, float screenWidth, float screenHeight) {
    // Set before the early return, so a pointer held still keeps growing older.
    EndTime = time;
    const Vector2 delta = position - EndPosition;
    const float length = delta.Magnitude();
    // This also keeps the division by length below away from zero.
    if (Engine::Mathf::Approximately(length, 0.0f)) {
        return;
    }
    ++Samples;
    const Vector2 fromStart = position - StartPosition;
    const float fromStartLength = fromStart.Magnitude();
    const Vector2 startDirection = fromStartLength > 1e-5f ? fromStart / fromStartLength : Vector2{};
    const Vector2 direction = delta / length;
    accumulatedNormalized = accumulatedNormalized + direction;
    PreviousPosition = EndPosition;
    EndPosition = position;
    // Samples counts the press too, so Samples - 1 is the number of accepted moves and at least 1
    // here. Moves of (10, 0) and then (0, 10) give a mean of (0.5, 0.5) and a sameness of about
    // 0.71.
    const Vector2 mean = accumulatedNormalized / static_cast<float>(Samples - 1);
    SwipeDirectionSameness = Vector2::Dot(startDirection, mean);
    TravelDistance += length;
    RelativeTravelDistance += Vector2{direction.x / screenWidth, direction.y / screenHeight}.Magnitude();
    Distance = (StartPosition - EndPosition).Magnitude() / std::max(screenWidth, screenHeight);
}

}  // namespace Kestrel::Input
