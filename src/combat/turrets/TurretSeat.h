#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "world/common/ProcessorComponent.h"

namespace Kestrel::Engine {
class Button;
class Image;
template <class T>
class FieldList;
}
namespace Kestrel::Ecs {
class EntityProvider;
}

namespace Cobbleton::Combat {

// The seat of a turret, set at creation; the seat systems move an operator in and out with it.
struct TurretSeat {
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> jumpInZone;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> jumpOutZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> seatPoint;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> seatProgressFiller;
    float preparationTime = 0;
    Ecs::Common::CurvedAnimation getInAnimation;
    Ecs::Common::CurvedAnimation getOutAnimation;
};

// On the operator: the preparation in an entry zone under way.
struct PreparationProgress {
    float remainTime = 0;
    float time = 0;
    // 0 at the start, 1 at the end; a preparation without duration counts as done.
    float NormalizedTime() const { return time > 0 ? 1.0f - remainTime / time : 1.0f; }
};

// On the operator: the running jump's start and end poses and its motion.
struct TurretTransitionAnimation {
    Kestrel::Engine::Vector3 startPosition;
    Kestrel::Engine::Quaternion startRotation;
    Kestrel::Engine::Vector3 endPosition;
    Kestrel::Engine::Quaternion endRotation;
    Ecs::Common::CurvedAnimation animation;
};

// On the turret: seconds since its operator's jump in completed (kept after the operator leaves).
struct TimerComponent {
    float timer = 0;
};

// One frame (cleanup), on the operator: a preparation started or stopped.
struct StartTrackTurretSeatFrame {};
struct StopTrackTurretSeatFrame {};

// The HUD's panel while the player sits in a turret; its view is added once the button is wired.
struct TurretOperatorPanel {
    Kestrel::Engine::Ref<Kestrel::Engine::Button> exitTurretButton;

    // "exitTurretButton".
    static void DeclareFields(Kestrel::Engine::FieldList<TurretOperatorPanel>& fields);
};
struct TurretOperatorView {
    Kestrel::Engine::Ref<Kestrel::Engine::Button> exitTurretButton;
};

// The framing of a turret's own camera (editor data).
struct TurretCameraSettings {
    float delay = 0;
    float velocity = 0;
    Kestrel::Engine::AnimationCurve moveCurve;
    Kestrel::Engine::Vector2 defaultPosition;
    Kestrel::Engine::Vector2 leftPos;
    Kestrel::Engine::Vector2 rightPos;
    Kestrel::Engine::Vector2 topPos;
    Kestrel::Engine::Vector2 bottomPos;

    // "delay", "velocity", "moveCurve", "defaultPosition", "leftPos", "rightPos", "topPos", "bottomPos".
    static void DeclareFields(Kestrel::Engine::FieldList<TurretCameraSettings>& fields);
};

// A turret's own virtual camera, set at creation when the turret has one.
struct TurretCamera {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> camera;
    TurretCameraSettings cameraSettings;
};

// On the turret: its camera comes on when `delayLeft` reaches 0.
struct StartCameraTransition {
    float delayLeft = 0;
};

// On the turret: its camera is on; the framing move under way.
struct CameraTransition {
    Kestrel::Engine::Vector2 targetPosition;
    Kestrel::Engine::Vector2 startPosition;
    float duration = 0;
    float timeProgress = 0;

    float Progress() const { return duration > 0 ? timeProgress / duration : 1.0f; }
};

}  // namespace Cobbleton::Combat
