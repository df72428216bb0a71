#pragma once

#include <optional>

#include "platform/base/Event.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/vcam/VirtualCamera.h"

namespace Kestrel::VCam {

struct BlendDefinition {
    float time = 2;  // seconds; 0 cuts

    static void DeclareFields(Engine::FieldList<BlendDefinition>& fields) {
        fields.Add("time", &BlendDefinition::time);
    }
};

// A blend that runs: from `outgoing` (or from where an interrupted blend stood) to `incoming`.
struct CameraBlend {
    VirtualCamera* incoming = nullptr;
    VirtualCamera* outgoing = nullptr;
    float duration = 0;
    float timeInBlend = 0;
};

// The brain, on the world camera's object: places that object (and keeps the lens's field of view)
// from the live virtual camera once a frame, at the frame loop's VirtualCamera slot (after the late
// update, before late ticks), on scaled time, while it is enabled. When another camera goes live
// it blends over the default blend time with an ease in and out; going back to the camera a running
// blend comes from takes only the time that blend has covered, so the view turns back from where it
// stands. Position constraints are evaluated first.
// Scene fields: "defaultBlend" {"time"}, "aspect".
class CameraBrain : public Engine::Component {
public:
    CameraBrain();
    ~CameraBrain() override;

    static void DeclareFields(Engine::FieldList<CameraBrain>& fields) {
        fields.Add("defaultBlend", &CameraBrain::defaultBlend_).Add("aspect", &CameraBrain::aspect_);
    }

    const BlendDefinition& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(BlendDefinition blend) { defaultBlend_ = blend; }
    // Width over height of the camera's view.
    float Aspect() const { return aspect_; }
    void SetAspect(float aspect) { aspect_ = aspect; }
    // The field of view the camera shows now (also written to the engine camera of its object).
    float FieldOfView() const { return fieldOfView_; }

    VirtualCamera* ActiveVirtualCamera() const { return active_; }
    std::optional<CameraBlend> ActiveBlend() const { return blend_; }
    bool IsLive(const VirtualCamera& camera) const;

    // (incoming, outgoing); outgoing is null for the first camera.
    Event<VirtualCamera*, VirtualCamera*>& CameraActivatedEvent() { return cameraActivated_; }

    // One update as the frame loop runs it.
    void ManualUpdate(float deltaTime);

    // A camera going away.
    void Forget(const VirtualCamera& camera);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Leave();
    VirtualCamera* ChooseLive() const;
    CameraState Blended() const;

    Engine::SlotRegistration registration_;
    BlendDefinition defaultBlend_;
    float aspect_ = 16.0f / 9.0f;
    float fieldOfView_ = 60;
    VirtualCamera* active_ = nullptr;
    std::optional<CameraBlend> blend_;
    // Where a blend starts when it does not start from a live camera.
    std::optional<CameraState> from_;
    CameraState lastOutgoing_;
    Event<VirtualCamera*, VirtualCamera*> cameraActivated_;
    bool registered_ = false;
};

}  // namespace Kestrel::VCam
