#pragma once

#include "core/assets/DataAsset.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

// The base of the unit state machine's decision assets: a yes-or-no question about a unit.
class UnitDecision : public Kestrel::DataAsset {
public:
    virtual void Init(Kestrel::Ecs::World& world) = 0;
    virtual bool Decide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime) = 0;
};

}  // namespace Cobbleton::Units
