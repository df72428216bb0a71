#pragma once

#include <memory>
#include <string>

#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Items {

class WearableConfig;

// The shown skin of a tool or equipment entity: its slot, the unit's holder it goes under, the
// skin in use and the item's icon.
struct WearableComponent {
    Units::WearableSlot slot = Units::WearableSlot::Weapon;
    std::string holderKey;
    std::shared_ptr<WearableConfig> skin;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
};

}  // namespace Cobbleton::Items
