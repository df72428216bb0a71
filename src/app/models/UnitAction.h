#pragma once

#include "core/assets/DataAsset.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

// The base of the unit state machine's action assets. Init caches what a kind changes when the
// stage world starts; Act applies the change to a unit's entity.
class UnitAction : public Kestrel::DataAsset {
public:
    virtual void Init(Kestrel::Ecs::World& world) = 0;
    virtual void Act(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
};

}  // namespace Cobbleton::Units
