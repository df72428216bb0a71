/*
 * Keeps virtual cameras listed in a registry from Awake until they are destroyed, and works out
 * the pose and field of view they ask for. UpdateState may first move the object to frame its
 * follow target, then reports through State, which only reads.
 */
#include "platform/vcam/VirtualCamera.h"

#include <cmath>

#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraRegistry.h"

namespace Kestrel::VCam {

CameraRegistry& CameraRegistry::Current() {
    // Each thread has its own registry, so a camera has to leave on the thread where it awoke.
    static thread_local CameraRegistry registry;
    return registry;
}

VirtualCamera::VirtualCamera() {
    DropAllMessages();
}

VirtualCamera::~VirtualCamera() {
    Leave();
}

void VirtualCamera::Awake() {
    CameraRegistry::Current().cameras.push_back(this);
    registered_ = true;
}

void VirtualCamera::OnEnable() {
    activationStamp_ = CameraRegistry::Current().NextStamp();
}

void VirtualCamera::OnDestroy() {
    Leave();
}

void VirtualCamera::Leave() {
    // OnDestroy and the destructor both come here; the flag makes the second call, or one without
    // Awake, do nothing.
    if (!registered_) {
        return;
    }
    registered_ = false;
    auto& registry = CameraRegistry::Current();
    CameraRegistry::Remove(registry.cameras, this);
    for (auto* brain : registry.brains) {
        brain->Forget(*this);
    }
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

bool VirtualCamera::IsLive() const {
    for (const auto* brain : CameraRegistry::Current().brains) {
        if (brain->IsLive(*this)) {
            return true;
        }
    }
    return false;
}

CameraState VirtualCamera::UpdateState(float aspect) {
    auto* target = follow_.Get();
    if (target != nullptr && body_) {
        // Where the target must sit in camera space to appear at the body's screen point.
        const float d = body_->cameraDistance;
        const float halfHeight = d * std::tan(lens_.fieldOfView * 0.5f * 0.0174532924f);
        const float halfWidth = halfHeight * aspect;
        // With 60 degrees, distance 10 and aspect 16/9 the half extents are about 5.77 high and
        // 10.26 wide, so screen point (0.75, 0.25) gives (5.13, 2.89, 10).
        const Vector3 local{(body_->screenX * 2 - 1) * halfWidth, (1 - body_->screenY * 2) * halfHeight, d};
        auto& transform = GetTransform();
        transform.SetPosition(target->Position() - transform.Rotation() * local);
    }
    return State();
}

CameraState VirtualCamera::State() const {
    const auto& transform = GetTransform();
    return CameraState{transform.Position(), transform.Rotation(), lens_.fieldOfView};
}

}  // namespace Kestrel::VCam
