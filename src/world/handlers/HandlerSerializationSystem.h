#pragma once

#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Handlers {

// Hands a changed handler's dirty mark to its owner, whose writer (later in the late phase)
// rewrites the owner's record in the same frame.
class HandlerSerializationSystem final
    : public Systems::SimpleLateUpdateSystem<HandlerComponent, Database::IsDirtyFlag> {
protected:
    void Process(Kestrel::Ecs::Entity entity, HandlerComponent& handler, Database::IsDirtyFlag& dirty,
                 float deltaTime) override;
};

// Destroys performed handler entities. Bound in no system group: performed handlers stay in the
// world until their owner goes.
class HandlerCleanupSystem final
    : public Systems::SimpleCleanupSystem<HandlerComponent, HandlerPerformedFlag> {
protected:
    void Process(Kestrel::Ecs::Entity entity, HandlerComponent& handler, HandlerPerformedFlag& performed,
                 float deltaTime) override;
};

}  // namespace Cobbleton::Ecs::Handlers
