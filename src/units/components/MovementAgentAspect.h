#pragma once

#include "platform/ecs/Aspect.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Units {

// The navigation agent that moves a unit.
struct MovementAgentComponent {};

// The components of a unit's movement agent; extends a filter to units that have one.
struct MovementAgentAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<MovementAgentComponent>* agentStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        agentStash = &world.GetStash<MovementAgentComponent>();
    }
    static void Extend(Kestrel::Ecs::FilterBuilder& builder) { builder.With<MovementAgentComponent>(); }
};

}  // namespace Cobbleton::Units
