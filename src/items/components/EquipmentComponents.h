#pragma once

#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// On the template entity of an equipment kind: its data model's id. (The description, skin and
// levels come with the equipment.)
struct EquipmentTemplate {
    std::string id;
};

// On an equipment entity, one per owned item: its saved id, its 0-based level and its kind's
// template entity.
struct EquipmentStateComponent {
    std::string id;
    int level = 0;
    Kestrel::Ecs::Entity templateEntity;
};

}  // namespace Cobbleton::Items
