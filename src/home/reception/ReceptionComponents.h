#pragma once

#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Home {

// Marks the reception's template entity.
struct ReceptionTemplate {};

// On the reception's slot entity: every inhabitant entity of the home, in spawn order.
struct ReceptionComponent {
    static ReceptionComponent Create() { return {}; }
    std::vector<Kestrel::Ecs::Entity> inhabitants;
};

}  // namespace Cobbleton::Home
