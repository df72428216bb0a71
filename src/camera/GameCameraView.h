#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Transform;
}
namespace Kestrel::VCam {
class CameraBrain;
class PositionConstraint;
class VirtualCamera;
}  // namespace Kestrel::VCam

namespace Cobbleton::Camera {

class IGameCameraController;

// The stage's camera rig: a default and a zoomed-out virtual camera following one tracker, which a
// position constraint holds on its target. Registers itself with the controller when it awakes.
// Scene fields: "defaultCamera", "zoomOutCamera" (virtual cameras), "trackTarget" (the tracker's
// position constraint).
class GameCameraView final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<GameCameraView>& fields);

    void Construct(std::shared_ptr<Kestrel::VCam::CameraBrain> brain,
                   std::shared_ptr<IGameCameraController> controller);

    Kestrel::Event<>& OnCameraSet() { return onCameraSet_; }

    Kestrel::VCam::VirtualCamera* Camera() const;
    Kestrel::Engine::Vector3 Position() const;
    Kestrel::Engine::Vector3 Forward() const;
    Kestrel::Engine::Vector3 Up() const;

    // The tracker's world position.
    Kestrel::Engine::Vector3 TargetPosition() const;
    void SetTargetPosition(Kestrel::Engine::Vector3 position);

    void SetCameraTarget(Kestrel::Engine::Transform& target);
    void ToggleTrack(bool value);
    void ToggleZoom(bool shouldZoomOut);
    float GetZoomOutPercent() const;

    Kestrel::Engine::Ref<Kestrel::VCam::VirtualCamera> defaultCamera;
    Kestrel::Engine::Ref<Kestrel::VCam::VirtualCamera> zoomOutCamera;
    Kestrel::Engine::Ref<Kestrel::VCam::PositionConstraint> trackTarget;

private:
    void Awake() override;

    Kestrel::Event<> onCameraSet_;
    Kestrel::Engine::Ref<Kestrel::VCam::VirtualCamera> currentCamera;
    std::shared_ptr<IGameCameraController> controller;
    Kestrel::Engine::Ref<Kestrel::VCam::CameraBrain> brain;
    int targetIndex = -1;
};

}  // namespace Cobbleton::Camera
