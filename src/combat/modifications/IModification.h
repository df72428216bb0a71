#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Combat {

// Something a source (a level, an item, a turret) gives a unit while it is stored in the unit's
// ModificationStorage: a weapon, a stats bonus, a skill. The objects live in the loaded templates
// and are shared by every unit that receives them, so they keep no per-unit state.
class IModification {
public:
    virtual ~IModification() = default;
    // Starts acting on the unit (components, requests).
    virtual void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    // Once per frame while stored.
    virtual void OnUpdate(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    // Undoes what OnAdd did.
    virtual void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    // In the frames in which the unit starts an attack and in which its attack lands.
    virtual void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    // A new, independent modification with the same settings.
    virtual std::shared_ptr<IModification> Copy() const = 0;
};

using ModificationArray = std::vector<std::shared_ptr<IModification>>;

// A weapon's extra: puts its components on a strike (a hit request entity or a gun entity).
class IAttachment {
public:
    virtual ~IAttachment() = default;
    virtual void Attach(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
    // When the owning weapon is added to and removed from the unit.
    virtual void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual std::shared_ptr<IAttachment> Copy() const = 0;
};

// A modification that can sit inside a conditional one, which tells it so.
class IConditionDependent {
public:
    virtual ~IConditionDependent() = default;
    virtual void SetIsConditional(bool isConditional) = 0;
};

}  // namespace Cobbleton::Combat
