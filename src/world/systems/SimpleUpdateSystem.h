#pragma once

#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Ecs::Systems {

// An update-phase system: SimpleUpdateSystem<> leaves OnAwake and OnUpdate to the system;
// SimpleUpdateSystem<T1, ...> (one to four types) runs the standard loop and calls Process.
template <class... Ts>
class SimpleUpdateSystem : public BaseUpdateSystem<Ts...> {};

}  // namespace Cobbleton::Ecs::Systems
