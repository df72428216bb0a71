#include "platform/vcam/VirtualCamera.h"

#include <cmath>
#include <utility>

#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraRegistry.h"

namespace Kestrel::VCam {

CameraRegistry& CameraRegistry::Current() {
    static thread_local CameraRegistry registry;
    return registry;
}

VirtualCamera::VirtualCamera(std::string name, int priority) : name_(std::move(name)), priority_(priority) {
    auto& registry = CameraRegistry::Current();
    activationStamp_ = registry.NextStamp();
    registry.cameras.push_back(this);
}

VirtualCamera::~VirtualCamera() {
    auto& registry = CameraRegistry::Current();
    CameraRegistry::Remove(registry.cameras, this);
    for (auto* brain : registry.brains) {
        brain->Forget(*this);
    }
}

void VirtualCamera::SetEnabled(bool enabled) {
    if (enabled && !enabled_) {
        activationStamp_ = CameraRegistry::Current().NextStamp();
    }
    enabled_ = enabled;
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion rotation) {
    transform_->SetPositionAndRotation(position, rotation);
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
    const auto target = follow_.lock();
    if (target && body_) {
        // Where the target must sit in camera space to appear at the body's screen point.
        const float d = body_->cameraDistance;
        const float halfHeight = d * std::tan(lens_.fieldOfView * 0.5f * 0.0174532924f);
        const float halfWidth = halfHeight * aspect;
        const Vector3 local{(body_->screenX * 2 - 1) * halfWidth, (1 - body_->screenY * 2) * halfHeight, d};
        transform_->position = target->position - transform_->rotation * local;
    }
    return State();
}

CameraState VirtualCamera::State() const {
    return CameraState{transform_->position, transform_->rotation, lens_.fieldOfView};
}

}  // namespace Kestrel::VCam
