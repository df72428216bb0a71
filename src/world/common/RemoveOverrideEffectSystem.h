#pragma once

#include "world/common/EffectsComponent.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Common {

// Late: takes the overrides named by RemoveOverrideEffectFrame off the entity's effects.
class RemoveOverrideEffectSystem final : public Systems::SimpleLateUpdateSystem<RemoveOverrideEffectFrame> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, RemoveOverrideEffectFrame& frame, float deltaTime) override;

private:
    Kestrel::Ecs::Stash<EffectsComponent>* effectsStash_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Common
