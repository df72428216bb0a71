#pragma once

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Units {

// On the player's preview unit (the menu's mirror of the player): its model and the player unit it
// mirrors. Its mirrored equipment changes are not reported.
struct PlayerPreview {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> skin;
    Kestrel::Ecs::Entity target;
};

}  // namespace Cobbleton::Units
