#pragma once

#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Ecs::Systems {

// A fixed-step system (runs once per fixed step, given the fixed time step), over zero to four
// component types like SimpleUpdateSystem.
template <class... Ts>
class SimpleFixedUpdateSystem : public BaseUpdateSystem<Ts...>, public virtual Kestrel::Ecs::IFixedSystem {};

}  // namespace Cobbleton::Ecs::Systems
