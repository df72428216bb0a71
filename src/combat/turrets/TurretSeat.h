#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "world/common/ProcessorComponent.h"

namespace Kestrel::Engine {
class Image;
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
};

// A turret's own virtual camera, set at creation when the turret has one.
struct TurretCamera {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> camera;
    TurretCameraSettings cameraSettings;
};

}  // namespace Cobbleton::Combat
