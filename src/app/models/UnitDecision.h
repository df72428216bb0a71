#pragma once

#include "app/models/BaseDataModel.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

// The base of the unit state machine's decision assets: a yes-or-no question about a unit.
// A data model, so that states link to it by id (its file name).
class UnitDecision : public App::BaseDataModel {
public:
    virtual void Init(Kestrel::Ecs::World& world) = 0;
    virtual bool Decide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime) = 0;
};

}  // namespace Cobbleton::Units
