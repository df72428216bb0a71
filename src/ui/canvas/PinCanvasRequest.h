#pragma once

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace Cobbleton::UI {

// Pins a world-space canvas to an anchor and keeps it positioned, until unpinned by its owner.
struct PinCanvasRequest {
    Kestrel::Ecs::EntityId owner;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> canvas;
    float zoomOutOffset = 0;
};

}  // namespace Cobbleton::UI
