#pragma once

#include "world/common/GameObjectActivationRequest.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Ecs::Common {

// Carries out activation requests: sets the object active or inactive, then marks the request's
// entity for removal. A request whose object is already gone only goes.
class GameObjectActivationSystem final : public Systems::SimpleCleanupSystem<GameObjectActivationRequest> {
protected:
    void Process(Kestrel::Ecs::Entity entity, GameObjectActivationRequest& request, float deltaTime) override;
};

}  // namespace Cobbleton::Ecs::Common
