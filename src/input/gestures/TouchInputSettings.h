#pragma once

#include "platform/json/JsonFwd.h"

namespace Kestrel::Input {

// The gesture thresholds. Distances are fractions of the screen's longer side unless told.
struct TouchInputSettings {
    float maxTapDuration = 0.2f;             // seconds
    float maxDoubleTapDelay = 0.2f;          // seconds; no gesture reads it
    float minLongtapDuration = 0.5f;         // seconds held before a long tap starts
    float longtapDuration = 3;               // seconds from its start to its finish
    float maxTapDrift = 5;
    float maxSwipeDuration = 0.05f;          // seconds
    float minSwipeDistance = 10;             // against RelativeTravelDistance
    float minDragDistance = 0.01f;
    float maxLongTapDistance = 0.02f;
    float swipeDirectionSamenessThreshold = 0.6f;
    float minPinchDistance = 1;              // squared pixels
    float swipeSensitivity = 2;
    float referenceResolution = 1920;        // pixels of screen height

    // swipeSensitivity / the current screen height × referenceResolution.
    float DragCorrection() const;

    void ReadJson(const Json::Reader& reader);
};

}  // namespace Kestrel::Input
