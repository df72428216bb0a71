#pragma once

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Ecs::Common {

// A request, on an entity of its own, to switch a scene object on or off in this frame's cleanup
// (GameObjectActivationSystem); the request's entity goes in the same cleanup.
struct GameObjectActivationRequest {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    bool isActive = false;
};

}  // namespace Cobbleton::Ecs::Common
