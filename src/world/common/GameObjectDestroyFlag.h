#pragma once

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Ecs::Common {

// The scene object to destroy together with its entity (GameObjectDestroyCleanupSystem, with the
// entity's DestroyEntityFlag).
struct GameObjectDestroyFlag {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
};

}  // namespace Cobbleton::Ecs::Common
