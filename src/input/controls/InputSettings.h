#pragma once

#include <cstdint>
#include <vector>

#include "core/assets/DataAsset.h"
#include "input/gestures/TouchInputSettings.h"
#include "input/tapping/SceneTapping.h"
#include "platform/engine/math/AnimationCurve.h"

namespace Kestrel::Input {

// Camera moves by input; offered by the container, read by nothing yet.
struct CameraInputSettings {
    Engine::AnimationCurve moveDamping = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float dragDampingCoefficient = 0.01f;
    Engine::AnimationCurve zoomDamping = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float zoomDampingTime = 1;
    std::vector<float> zoomDistances;
    std::int32_t zoomStartIndex = 0;

    void ReadJson(const Json::Reader& reader);
};

// The input framework's editor data. In the pack: {"type": "KestrelInputSettings",
// "activateOnLoad": true, "raycastSettings": {...}, "touchInputSettings": {...},
// "cameraInputSettings": {...}}; fields left out keep their defaults.
class KestrelInputSettings final : public DataAsset {
public:
    void ReadJson(const Json::Reader& reader) override;

    bool activateOnLoad = true;
    RaycastSettings raycastSettings;
    TouchInputSettings touchInputSettings;
    CameraInputSettings cameraInputSettings;
};

}  // namespace Kestrel::Input
