#pragma once

#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Systems {

// A cleanup system (the last phase of a frame), over zero to four component types, built on the
// update system's base like SimpleLateUpdateSystem.
template <class... Ts>
class SimpleCleanupSystem : public SimpleUpdateSystem<Ts...>, public virtual Kestrel::Ecs::ICleanupSystem {};

}  // namespace Cobbleton::Ecs::Systems
