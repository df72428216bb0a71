/*
 * Chooses the live virtual camera, runs the blend towards it and writes the resulting view to its
 * own object. ManualUpdate works in a fixed order, since each step reads the one before:
 * constraints, camera states, choice, blend time, placement. The blend is carried between frames
 * by active_, blend_, from_ and lastOutgoing_, and Forget takes a camera out of them before its
 * pointer goes stale.
 */
#include "platform/vcam/CameraBrain.h"

#include <algorithm>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Camera.h"
#include "platform/vcam/CameraRegistry.h"
#include "platform/vcam/PositionConstraint.h"

namespace Kestrel::VCam {

namespace {

// Flat at both ends, so a blend starts and stops without a jerk: 0.25 gives 0.0625 * 2.5 = 0.156,
// and 0.5 gives 0.5.
float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    return CameraState{Vector3::LerpUnclamped(a.position, b.position, t),
                       Quaternion::Slerp(a.rotation, b.rotation, t),
                       a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace

CameraBrain::CameraBrain() {
    DropAllMessages();
}

CameraBrain::~CameraBrain() {
    Leave();
}

void CameraBrain::Awake() {
    CameraRegistry::Current().brains.push_back(this);
    registered_ = true;
}

void CameraBrain::OnDestroy() {
    Leave();
}

// Reached from both OnDestroy and the destructor; the flag makes the second call do nothing, and
// also the call for a brain that never woke.
void CameraBrain::Leave() {
    if (registered_) {
        registered_ = false;
        CameraRegistry::Remove(CameraRegistry::Current().brains, this);
    }
}

void CameraBrain::OnEnable() {
    auto& loop = OwnerRuntime().Loop();
    registration_ = loop.Register(Engine::FrameSlot::VirtualCamera,
                                  [this, &loop] { ManualUpdate(loop.Time().DeltaTime()); });
}

void CameraBrain::OnDisable() {
    // Only the frame callback goes; active_ and blend_ stay, so a running blend picks up where it
    // was once the brain is enabled again.
    registration_.Reset();
}

bool CameraBrain::IsLive(const VirtualCamera& camera) const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    if (active_ == &camera) {
        return true;
    }
    // The outgoing camera counts as live until the blend ends, which keeps its state updated in
    // ManualUpdate even if it was disabled.
    return blend_ && blend_->outgoing == &camera;
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (auto* camera : CameraRegistry::Current().cameras) {
        if (!camera->IsEnabledAndActive()) {
            continue;
        }
        // On equal priority the larger activation stamp wins: of two cameras at 10 with stamps 3
        // and 5, the second is chosen.
        if (best == nullptr || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationStamp() > best->ActivationStamp())) {
            best = camera;
        }
    }
    return best;
}

// Needs a non-null active_. The start is from_ if set, else the outgoing camera's present state,
// else the last one saved. A blend of zero length counts as finished, which also avoids dividing
// by zero.
CameraState CameraBrain::Blended() const {
    const CameraState to = active_->State();
    if (!blend_) {
        return to;
    }
    const CameraState from = from_ ? *from_ : (blend_->outgoing ? blend_->outgoing->State() : lastOutgoing_);
    return Lerp(from, to, EaseInOut(blend_->duration > 0 ? blend_->timeInBlend / blend_->duration : 1.0f));
}

void CameraBrain::ManualUpdate(float deltaTime) {
    auto& registry = CameraRegistry::Current();
    const auto frame = OwnerRuntime().Loop().Time().FrameCount();
    // With several brains on the thread, the first to update in a frame evaluates the constraints
    // for all of them.
    if (registry.constraintsFrame != frame) {
        registry.constraintsFrame = frame;
        for (std::size_t i = 0; i < registry.constraints.size(); ++i) {
            registry.constraints[i]->Evaluate();
        }
    }
    for (auto* camera : registry.cameras) {
        if (camera->IsEnabledAndActive() || IsLive(*camera)) {
            camera->UpdateState(aspect_);
        }
    }

    VirtualCamera* live = ChooseLive();
    if (live != active_) {
        VirtualCamera* outgoing = active_;
        const float full = std::max(0.0f, defaultBlend_.time);
        if (live == nullptr || outgoing == nullptr || full <= 0) {
            blend_.reset();
            from_.reset();
        } else {
            // Must be taken before blend_ and active_ change, as it is the view of the old pair.
            const CameraState current = Blended();
            float duration = full;
            if (blend_ && blend_->outgoing == live) {
                // Back to where the running blend comes from: as long as the way covered so far.
                duration = std::clamp(full - blend_->duration + blend_->timeInBlend, 0.0f, full);
            }
            // An interrupted blend leaves from the fixed view it had reached, or the picture would
            // jump to the outgoing camera. A fresh blend follows the outgoing camera as it moves.
            if (blend_) {
                from_ = current;
            } else {
                from_.reset();
            }
            lastOutgoing_ = current;
            blend_ = CameraBlend{live, outgoing, duration, 0};
        }
        active_ = live;
        // Raised once the new state is set, so handlers see the new active camera and blend, but
        // before the object is moved. Losing the last camera raises nothing.
        if (live != nullptr) {
            cameraActivated_.Raise(live, outgoing);
        }
    } else if (blend_) {
        blend_->timeInBlend += deltaTime;
        if (blend_->timeInBlend >= blend_->duration) {
            blend_.reset();
            from_.reset();
        }
    }
    if (active_ == nullptr) {
        return;
    }
    // Saved each frame so that Forget can go on blending from this view without asking the camera
    // that is leaving.
    if (blend_ && blend_->outgoing != nullptr) {
        lastOutgoing_ = from_ ? *from_ : blend_->outgoing->State();
    }
    const CameraState state = Blended();
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    fieldOfView_ = state.fieldOfView;
    if (auto* camera = GetComponent<Engine::Camera>()) {
        camera->SetFieldOfView(state.fieldOfView);
    }
}

void CameraBrain::Forget(const VirtualCamera& camera) {
    if (blend_ && blend_->outgoing == &camera) {
        if (!from_) {
            from_ = lastOutgoing_;
        }
        blend_->outgoing = nullptr;
    }
    if (blend_ && blend_->incoming == &camera) {
        blend_.reset();
        from_.reset();
    }
    // With active_ null, the next update has no outgoing camera and cuts to its choice instead of
    // blending.
    if (active_ == &camera) {
        active_ = nullptr;
    }
}

}  // namespace Kestrel::VCam
