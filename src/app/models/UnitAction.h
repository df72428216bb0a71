#pragma once

#include "app/models/BaseDataModel.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

// The base of the unit state machine's action assets. Init caches what a kind changes when the
// stage world starts; Act applies the change to a unit's entity.
// A data model, so that states link to it by id (its file name).
class UnitAction : public App::BaseDataModel {
public:
    virtual void Init(Kestrel::Ecs::World& world) = 0;
    virtual void Act(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
};

}  // namespace Cobbleton::Units
