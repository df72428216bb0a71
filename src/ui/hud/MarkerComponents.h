#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Ui {

// The entity may get an off-screen marker: the icon to show and the object it points at.
struct OffScreenMarkerTarget {
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> target;
};

// The entities waiting for an off-screen marker, in order.
struct MarkerTargetQueue {
    std::vector<Kestrel::Ecs::Entity> queue;
};

}  // namespace Cobbleton::Ui
