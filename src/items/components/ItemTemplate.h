#pragma once

#include <memory>
#include <string>

#include "items/components/ItemDataModels.h"
#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel::Engine {
class GameObject;
class Sprite;
}  // namespace Kestrel::Engine

namespace Cobbleton::Items {

// The template of an item entity: its data model's id and loaded assets. Equal by id (exact).
struct ItemTemplate {
    std::string id;
    std::shared_ptr<Kestrel::Engine::GameObject> prefab;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    bool hasLifetime = true;
    std::shared_ptr<Kestrel::Engine::GameObject> collectVFX;
    Kestrel::Engine::LocalizedString hint;

    friend bool operator==(const ItemTemplate& a, const ItemTemplate& b) { return a.id == b.id; }
};

// On resource templates.
struct ResourceTemplate {
    bool isUnlimited = true;
    bool shouldHideOnUI = false;
};

// On tool and equipment templates.
struct WearableTemplate {
    WearableSlot slot = WearableSlot::Weapon;
    std::string holderKey;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
};

}  // namespace Cobbleton::Items
