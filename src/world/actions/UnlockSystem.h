#pragma once

#include "platform/ecs/World.h"
#include "world/actions/UnlockComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Actions {

// Serves unlock requests: a locked object loses IsLocked and gets ObjectUnlockedFrame; a request
// on an object that is not locked is consumed without effect.
class UnlockSystem final : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* requestFilter = nullptr;
    Kestrel::Ecs::Stash<UnlockRequest>* requestStash = nullptr;
    Kestrel::Ecs::Stash<IsLocked>* lockedStash = nullptr;
    Kestrel::Ecs::Stash<ObjectUnlockedFrame>* unlockedStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Actions
