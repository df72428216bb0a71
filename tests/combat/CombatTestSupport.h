#pragma once

#include <memory>
#include <string>

#include "combat/health/HealthComponent.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "support/EngineHarness.h"
#include "units/stats/StatsComponents.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/randomizer/IRandomizer.h"

namespace Cobbleton::Combat::Testing {

// Rolls as the game's randomizer does at 0 and 100; in between, as the test says. Counts rolls.
class ScriptedRandomizer final : public Ecs::Randomizer::IRandomizer {
public:
    bool IsRolled(int chance) override {
        ++rolls;
        if (chance <= 0) {
            return false;
        }
        return chance >= 100 || succeeds;
    }

    bool succeeds = false;
    int rolls = 0;
};

// The layer hits detect, as the project names it, and units as scene objects.
class CombatScene {
public:
    static constexpr int UnitLayer = 9;

    CombatScene() { engine.runtime.GetTagsAndLayers().SetLayerName(UnitLayer, "Unit"); }

    // A unit with a scene transform, health and a team; stats when given.
    Kestrel::Ecs::Entity Unit(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity team,
                              Kestrel::Engine::Vector3 position = {}, int health = 100,
                              const Units::Stats* stats = nullptr) {
        Kestrel::Engine::GameObject& object = Kestrel::Engine::GameObject::Create("Unit");
        object.GetTransform().SetPosition(position);
        const Kestrel::Ecs::Entity unit = world.CreateEntity();
        world.GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
        world.GetStash<HealthComponent>().Set(unit, {health, health});
        world.GetStash<TeamComponent>().Set(unit, {team});
        if (stats != nullptr) {
            world.GetStash<Units::UnitStatsComponent>().Set(unit, {*stats, *stats, *stats});
        }
        return unit;
    }

    Kestrel::Testing::EngineHarness engine;
};

}  // namespace Cobbleton::Combat::Testing
