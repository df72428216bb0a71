#pragma once

#include "platform/ecs/World.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {

// Serves the wearable requests, in this order: open, close, hide, show, re-show. Showing puts a copy
// of the wearable's skin under its holder (unparented when the model has no such holder, then still
// destroyed with the unit) and applies its animator layers, clips, timings, effects and extra
// animator; hiding undoes them and destroys the copy. The closed set is the senders' business.
class UnitWearableSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    static void Show(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, UnitWearableComponent& wearables,
                     Kestrel::Ecs::Entity wearable);
    static void Hide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, UnitWearableComponent& wearables,
                     WearableSlot slot);

private:
    Kestrel::Ecs::Filter* opens_ = nullptr;
    Kestrel::Ecs::Filter* closes_ = nullptr;
    Kestrel::Ecs::Filter* hides_ = nullptr;
    Kestrel::Ecs::Filter* shows_ = nullptr;
    Kestrel::Ecs::Filter* updates_ = nullptr;
};

}  // namespace Cobbleton::Units
