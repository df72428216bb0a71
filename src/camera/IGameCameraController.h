#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/objects/Ref.h"
#include "quests/hints/AnimationParams.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Camera {

class GameCameraView;

// The gameplay camera of the current stage: zoom, following a target, and flights of its tracker.
// Between stages (no live view) only the zoom flag changes; moves answer false at once.
class IGameCameraController {
public:
    virtual ~IGameCameraController() = default;
    // The stage's rig, registered when its scene awakes; resets the zoom flag.
    virtual void SetView(GameCameraView& view) = 0;
    // True while the camera is in its zoomed-out mode.
    virtual bool IsZoomOut() const = 0;
    // 0 on the default camera, 1 zoomed out, in between during the blend.
    virtual float ZoomOutPercent() const = 0;
    virtual void ToggleZoom() = 0;
    // Follow `target` from now on (the one source of the tracker's constraint).
    virtual void SetTarget(Kestrel::Engine::Transform& target) = 0;
    // Whether the camera follows its target.
    virtual void ToggleTrack(bool isTracking) = 0;
    // Flies the tracker to the target; true when it got there, false when cancelled or the target
    // was destroyed. Never throws on cancellation.
    virtual Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform> target,
                                            Quest::AnimationParams params,
                                            Kestrel::CancellationToken cancellationToken) = 0;
};

}  // namespace Cobbleton::Camera
