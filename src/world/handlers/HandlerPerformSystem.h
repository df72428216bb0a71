#pragma once

#include "platform/ecs/World.h"
#include "world/actions/ActionComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/handlers/HandlerComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Handlers {

// Runs, once, the actions of every handler not yet performed whose owner is active and whose
// conditions (if it has any) were met at the last evaluation, then marks it performed and dirty.
// It runs early in the stage's update, before the condition block: actions follow one frame after
// the conditions were first found met.
class HandlerPerformSystem final : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* handlerFilter = nullptr;
    Kestrel::Ecs::Stash<HandlerComponent>* handlerStash = nullptr;
    Kestrel::Ecs::Stash<Actions::ActionComponent>* actionStash = nullptr;
    Kestrel::Ecs::Stash<Conditions::ConditionsMetFlag>* metStash = nullptr;
    Kestrel::Ecs::Stash<Conditions::ConditionComponent>* conditionStash = nullptr;
    Kestrel::Ecs::Stash<Common::Activation::IsActive>* activeStash = nullptr;
    Kestrel::Ecs::Stash<HandlerPerformedFlag>* performedStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Handlers
