#pragma once

#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

struct PerformComponent;

// The one work test of the perform system and the work decisions: the target is alive and active,
// interactable, and the performer holds a live tool of its kind whose level index reaches the
// target's minimum (a tool that is gone counts as none). So the state machine never stays in work
// beside a target no cycle would take.
bool QualifiesForWork(Kestrel::Ecs::World& world, const PerformComponent& perform, Kestrel::Ecs::Entity target);

}  // namespace Cobbleton::Units
