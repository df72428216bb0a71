#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Ui {
class WindowManager;
}

namespace Cobbleton::Analytics {

// The damage that finished a unit: the hit's value and the health the unit had before it.
struct LethalDamage {
    float value = 0;
    float previousHealth = 0;
};

// What the analytics sender reads of the world, the units and the windows. Every lookup that
// finds nothing answers its default ("" for ids, 0 for counts, none for positions and damage).
class IAnalyticsWorldQueries {
public:
    virtual ~IAnalyticsWorldQueries() = default;
    // The id of the tile the player stands on.
    virtual std::string PlayerTileId() const = 0;
    virtual int PlayerHealth() const = 0;
    virtual int PlayerMaxHealth() const = 0;
    // The position of the player's unit transform.
    virtual std::optional<Kestrel::Engine::Vector3> PlayerPosition() const = 0;
    // The player's stored count of an item.
    virtual int PlayerItemCount(const std::string& itemId) const = 0;
    // The template id of an equipment entity.
    virtual std::string EquipmentTemplateId(Kestrel::Ecs::Entity equipment) const = 0;
    // The template id of an enemy unit and the id of its current tile.
    virtual std::string EnemyTemplateId(Kestrel::Ecs::Entity enemy) const = 0;
    virtual std::string EnemyTileId(Kestrel::Ecs::Entity enemy) const = 0;
    // The first inflicted damage applied to the player, or to the given unit.
    virtual std::optional<LethalDamage> DamageToPlayer() const = 0;
    virtual std::optional<LethalDamage> DamageTo(Kestrel::Ecs::Entity unit) const = 0;
    // The class names of the manager's open windows, in order, each followed by the name of its
    // open confirmation panel when it shows one.
    virtual std::vector<std::string> OpenWindowNames(const Kestrel::Ui::WindowManager& manager) const = 0;
};

}  // namespace Cobbleton::Analytics
