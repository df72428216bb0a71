/*
 * Reads the gesture thresholds from JSON and derives the factor that makes drags independent of
 * the screen's resolution.
 */
#include "input/gestures/TouchInputSettings.h"

#include "platform/engine/camera/Screen.h"
#include "platform/json/Reader.h"

namespace Kestrel::Input {

// With the defaults a height of 1080 gives about 3.56 and 2160 gives about 1.78. A drag over a
// tenth of the height, 108 or 216 pixels, thus comes to 384 on both.
float TouchInputSettings::DragCorrection() const {
    return swipeSensitivity / static_cast<float>(Engine::Screen::Height()) * referenceResolution;
}

void TouchInputSettings::ReadJson(const Json::Reader& reader) {
    reader("maxTapDuration", maxTapDuration);
    reader("maxDoubleTapDelay", maxDoubleTapDelay);
    reader("minLongtapDuration", minLongtapDuration);
    reader("longtapDuration", longtapDuration);
    reader("maxTapDrift", maxTapDrift);
    reader("maxSwipeDuration", maxSwipeDuration);
    reader("minSwipeDistance", minSwipeDistance);
    reader("minDragDistance", minDragDistance);
    reader("maxLongTapDistance", maxLongTapDistance);
    reader("swipeDirectionSamenessThreshold", swipeDirectionSamenessThreshold);
    reader("minPinchDistance", minPinchDistance);
    reader("swipeSensitivity", swipeSensitivity);
    reader("referenceResolution", referenceResolution);
}

}  // namespace Kestrel::Input
