#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "units/stats/Stats.h"

namespace Kestrel::Engine {
class GameObject;
class Sprite;
}  // namespace Kestrel::Engine
namespace Cobbleton::Combat {
class IModification;
}

namespace Cobbleton::Items {

class WearableConfig;

// On the template entity of an equipment kind: its data model's id, texts, the item's scene
// object template, the one skin of every level and the levels' values.
struct EquipmentTemplate {
    struct Description {
        Kestrel::Engine::LocalizedString name;
        Kestrel::Engine::LocalizedString description;
        bool shouldOpenNewEquipmentWindow = false;
        std::shared_ptr<Kestrel::Engine::Sprite> sprite;
    };
    struct Level {
        Units::Stats bonus;
        std::vector<std::shared_ptr<Combat::IModification>> modifications;
    };

    std::string id;
    Description description;
    std::shared_ptr<Kestrel::Engine::GameObject> prefab;
    std::shared_ptr<WearableConfig> skin;
    std::vector<Level> levels;
    bool shouldAutoEquip = false;
};

// On an equipment entity, one per owned item: its saved id, its 0-based level and its kind's
// template entity.
struct EquipmentStateComponent {
    std::string id;
    int level = 0;
    Kestrel::Ecs::Entity templateEntity;
};

}  // namespace Cobbleton::Items
