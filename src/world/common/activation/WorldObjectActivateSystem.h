#pragma once

#include "stages/components/WorldObjectComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Common::Activation {

// Late: a placed object asked to activate (ActivateEntityFlag) becomes IsActive; the request goes.
class WorldObjectActivateSystem final
    : public Systems::SimpleLateUpdateSystem<ActivateEntityFlag, Stages::WorldObjectComponent> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, ActivateEntityFlag& flag,
                 Stages::WorldObjectComponent& worldObject, float deltaTime) override;

private:
    Kestrel::Ecs::Stash<IsActive>* activeStash_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Common::Activation
