#pragma once

#include <cmath>

#include "combat/enemies/KillEnemyCondition.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/Transform.h"
#include "units/components/InhabitantComponents.h"
#include "world/ICobbleWorld.h"
#include "platform/engine/objects/GameObject.h"
#include "ui/screens/equipment/NewEquipmentWindow.h"
#include "world/conditions/ConditionComponents.h"

namespace Cobbleton::Testing {

// The bat on the start tile, picked up on a walk, shows its new-equipment window: closes it, as a
// player would, so that the windows and taps a test waits for get through.
inline void DismissNewEquipment() {
    auto* window = Kestrel::Engine::GameObject::FindObjectOfType<Ui::NewEquipmentWindow>();
    if (window != nullptr && window->IsWindowActive()) {
        window->CloseOnButtonClick();
    }
}

// Rescues INH_1 of the pack's first stage: its two goblins count as killed and the player's unit
// walks into its zone and stays for the rescue. The home's travel locks (the rescue condition, the
// interaction) open their delay later. False when the rescue does not happen within the frames.
inline bool RescueTheFirstInhabitant(PackRun& run, int frames = 1200) {
    namespace Engine = Kestrel::Engine;
    Kestrel::Ecs::World& world = run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get();
    Kestrel::Ecs::Entity inhabitant;
    for (const Kestrel::Ecs::Entity entity : world.Filter().With<Units::InhabitantComponent>().Build()) {
        if (world.GetStash<Units::InhabitantComponent>().Get(entity).id == "INH_1") {
            inhabitant = entity;
        }
    }
    if (inhabitant.IsNull()) {
        return false;
    }
    auto& kills = world.GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Get(inhabitant);
    kills.AddEnemy("ENM_GOBLIN");
    kills.AddEnemy("ENM_GOBLIN");
    const Engine::Vector3 zone = world.GetStash<Units::InhabitantComponent>()
                                     .Get(inhabitant)
                                     .collisionTarget.Get()
                                     ->GetGameObject()
                                     .GetTransform()
                                     .Position();
    for (int frame = 0; frame < frames; ++frame) {
        DismissNewEquipment();
        if (world.GetStash<Units::InhabitantPerformedComponent>().Has(inhabitant)) {
            run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
            return true;
        }
        if (world.GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(inhabitant)) {
            const Engine::Vector3 to = zone - run.PlayerTransform()->Position();
            const float length = std::sqrt(to.x * to.x + to.z * to.z);
            run.engine.events.Enqueue(
                Engine::StickEvent{"left", length > 0.3f ? to.x / length : 0, length > 0.3f ? to.z / length : 0});
        }
        run.engine.RunFrame();
    }
    return false;
}

}  // namespace Cobbleton::Testing
