#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::VCam {

using Engine::Quaternion;
using Engine::Vector3;

// What a virtual camera asks of the engine camera.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
};

struct Lens {
    float fieldOfView = 60;  // vertical, degrees

    static void DeclareFields(Engine::FieldList<Lens>& fields) {
        fields.Add("fieldOfView", &Lens::fieldOfView);
    }
};

// A body that keeps the follow target at a place on the screen, `cameraDistance` in front of the
// camera, without turning the camera. Screen x runs 0..1 from the left, screen y 0..1 from the top;
// (0.5, 0.5) is the centre.
struct FramingTransposer {
    float screenX = 0.5f;
    float screenY = 0.5f;
    float cameraDistance = 10;

    static void DeclareFields(Engine::FieldList<FramingTransposer>& fields) {
        fields.Add("screenX", &FramingTransposer::screenX)
            .Add("screenY", &FramingTransposer::screenY)
            .Add("cameraDistance", &FramingTransposer::cameraDistance);
    }
};

// A virtual camera (a component): its object's pose and a lens that a brain shows while the camera
// is live. Of the cameras that are enabled and active, the one of the highest priority is live;
// among equal priorities the one enabled last. Without a follow target (or without a body) the
// camera stays where its object is.
// Scene fields: "priority", "lens" {"fieldOfView"}, "follow" (a transform), "body" (null or
// {"screenX", "screenY", "cameraDistance"}).
class VirtualCamera : public Engine::Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    static void DeclareFields(Engine::FieldList<VirtualCamera>& fields) {
        fields.Add("priority", &VirtualCamera::priority_)
            .Add("lens", &VirtualCamera::lens_)
            .Add("follow", &VirtualCamera::follow_)
            .Add("body", &VirtualCamera::body_);
    }

    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Enabled and its object active: it can be chosen.
    bool IsEnabledAndActive() const { return IsActiveAndEnabled(); }

    Lens& GetLens() { return lens_; }
    const Lens& GetLens() const { return lens_; }

    void SetFollow(Engine::Transform* target) { follow_ = target; }
    Engine::Transform* Follow() const { return follow_.Get(); }
    void SetBody(std::optional<FramingTransposer> body) { body_ = body; }
    FramingTransposer* Body() { return body_ ? &*body_ : nullptr; }

    // Puts the camera at once at that pose, with nothing easing the way there.
    void ForceCameraPosition(Vector3 position, Quaternion rotation);

    // Live: shown by a brain, alone or as one side of its blend.
    bool IsLive() const;

    Vector3 Forward() const { return GetTransform().Forward(); }
    Vector3 Up() const { return GetTransform().Up(); }
    Vector3 TransformDirection(Vector3 direction) const {
        return GetTransform().TransformDirection(direction);
    }

    // Brain side: places the camera from its follow target and returns what it shows.
    CameraState UpdateState(float aspect);
    CameraState State() const;
    std::uint64_t ActivationStamp() const { return activationStamp_; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Leave();

    Engine::Ref<Engine::Transform> follow_;
    std::optional<FramingTransposer> body_;
    Lens lens_;
    int priority_ = 10;
    std::uint64_t activationStamp_ = 0;
    bool registered_ = false;
};

}  // namespace Kestrel::VCam
