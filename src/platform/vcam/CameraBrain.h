#pragma once

#include <optional>

#include "platform/base/Event.h"
#include "platform/engine/FrameLoop.h"
#include "platform/vcam/StandIns.h"
#include "platform/vcam/VirtualCamera.h"

namespace Kestrel::VCam {

struct BlendDefinition {
    float time = 2;  // seconds; 0 cuts
};

// A blend that runs: from `outgoing` (or from where an interrupted blend stood) to `incoming`.
struct CameraBlend {
    VirtualCamera* incoming = nullptr;
    VirtualCamera* outgoing = nullptr;
    float duration = 0;
    float timeInBlend = 0;
};

// Places the engine camera from the live virtual camera once a frame, at the frame loop's
// VirtualCamera slot (after the late update, before late ticks), on scaled time. When another
// camera goes live it blends over the default blend time with an ease in and out; going back to
// the camera a running blend comes from takes only the time that blend has covered, so the view
// turns back from where it stands. Position constraints are evaluated first.
class CameraBrain {
public:
    CameraBrain(Engine::FrameLoop& loop, Camera& camera);
    ~CameraBrain();
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    Camera& OutputCamera() { return camera_; }
    const BlendDefinition& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(BlendDefinition blend) { defaultBlend_ = blend; }

    VirtualCamera* ActiveVirtualCamera() const { return active_; }
    std::optional<CameraBlend> ActiveBlend() const;
    bool IsLive(const VirtualCamera& camera) const;

    // (incoming, outgoing); outgoing is null for the first camera.
    Event<VirtualCamera*, VirtualCamera*>& CameraActivatedEvent() { return cameraActivated_; }

    // One update as the frame loop runs it.
    void ManualUpdate(float deltaTime);

    // A camera going away.
    void Forget(const VirtualCamera& camera);

private:
    VirtualCamera* ChooseLive() const;
    CameraState Blended() const;

    Engine::FrameLoop& loop_;
    Camera& camera_;
    Engine::SlotRegistration registration_;
    BlendDefinition defaultBlend_;
    VirtualCamera* active_ = nullptr;
    std::optional<CameraBlend> blend_;
    // Where a blend starts when it does not start from a live camera.
    std::optional<CameraState> from_;
    CameraState lastOutgoing_;
    Event<VirtualCamera*, VirtualCamera*> cameraActivated_;
};

}  // namespace Kestrel::VCam
