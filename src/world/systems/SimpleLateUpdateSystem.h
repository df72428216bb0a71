#pragma once

#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Systems {

// A late system, over zero to four component types. It is built on the update system's base, but
// its phase is the late one: the phase contract decides, not the base it inherits its loop from.
template <class... Ts>
class SimpleLateUpdateSystem : public SimpleUpdateSystem<Ts...>, public virtual Kestrel::Ecs::ILateSystem {};

}  // namespace Cobbleton::Ecs::Systems
