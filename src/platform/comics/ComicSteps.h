#pragma once

#include "platform/base/Event.h"

namespace Kestrel::Comics {

class PanelScene;

// The step the comic package shows, shared by every behaviour of the package: the target step
// the player moved to, and the interpolated step the display stands at, which follows the target
// at `Speed` steps per second of real time (so it keeps moving while the game is paused).
class ComicSteps {
public:
    static constexpr float DefaultSpeed = 2.0f;

    static int TargetStep();
    // Raises the target-step-changed event (old, new) when the step changes.
    static void SetTargetStep(int step);
    static float InterpolatedStep();
    static void SetInterpolatedStep(float step);
    // One step further, up to the last step of the running panel scene.
    static void IncrementStep();
    static float Speed();
    static void SetSpeed(float stepsPerSecond);

    static Event<int, int>& OnTargetStepChanged();

    // The panel scene that runs (the last one started and still alive), or null.
    static PanelScene* RunningScene();

    // Forgets everything (tests).
    static void Reset();

private:
    friend class PanelScene;
    static void SetRunningScene(PanelScene* scene);
    static void Follow(float unscaledDelta);
};

}  // namespace Kestrel::Comics
