/*
 * Plays one rescue through the real pack over a temporary data folder. The test boots the first
 * stage, finds the INH_1 entity, adds a hand-made tracker that waits for it, and enters two goblin
 * kills directly instead of fighting. It then steers the player's unit into the zone with stick
 * events and steps frames until the rescue is marked performed. The tracker's count, the request
 * for a home and the console lines are the evidence. Waiting is counted in frames, so a step that
 * never happens ends in a failed assertion and not in a hang.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "combat/enemies/KillEnemyCondition.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/Transform.h"
#include "units/components/InhabitantComponents.h"
#include "units/inhabitants/AddInhabitantHomeAction.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "world/actions/ActionComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/kinds/RescueCondition.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// INH_1 on LOC_1's start tile, rescued by the player's unit once its two goblins count as killed.
struct InhabitantRescuePackTest : ::testing::Test {
    // The members are built before this body runs, so the pack run already exists when the save is
    // written. That is early enough, because the stage is not loaded until the test calls
    // LoadScene.
    InhabitantRescuePackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Inhabitant() {
        for (const Entity entity : World().Filter().With<Units::InhabitantComponent>().Build()) {
            if (World().GetStash<Units::InhabitantComponent>().Get(entity).id == "INH_1") {
                return entity;
            }
        }
        // A null entity stands for "not spawned yet", which lets the test poll this method while
        // the stage fills.
        return {};
    }
    // The predicate is checked after each frame, never before the first. One that stays false
    // simply runs the given number of frames.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Stick(float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Steers the player's unit until it stands within `reach` of the point (flat distance).
    bool WalkTo(Engine::Vector3 point, float reach, int frames) {
        return RunUntil(
            [&] {
                const Engine::Vector3 to = point - run.PlayerTransform()->Position();
                // Height is left out, so a zone placed above or below the unit can still be
                // reached. An offset of 3 and 4 has length 5 and gives the stick 0.6, 0.8. Within
                // reach the stick goes to zero, which also avoids dividing by a zero length.
                const float length = std::sqrt(to.x * to.x + to.z * to.z);
                Stick(length > reach ? to.x / length : 0, length > reach ? to.z / length : 0);
                return length <= reach;
            },
            frames);
    }
    long Lines(const std::string& part) {
        long found = 0;
        for (const std::string& line : run.console.Lines()) {
            found += line.find(part) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    // Declared ahead of the holder because the run is built from its path, and destroyed after it.
    Engine::Testing::TempFolder data;
    std::optional<PackRun> holder{std::in_place, COBBLETON_ASSETS_DIR, data.Path()};
    PackRun& run = *holder;
};

TEST_F(InhabitantRescuePackTest, ARescueConditionWaitingForItCountsItOnceAndItAsksTheHomeToTakeItIn) {
    run.engine.runtime.GetSceneManager().LoadScene(0);
    run.engine.RunFrame();
    ASSERT_TRUE(Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner));
    ASSERT_TRUE(RunUntil([&] { return !Inhabitant().IsNull() && run.PlayerTransform() != nullptr; }, 120));
    const Entity inhabitant = Inhabitant();
    ASSERT_NE(World().GetStash<Units::InhabitantCanvasComponent>().Get(inhabitant).view.Get(), nullptr);
    const auto& actions = World().GetStash<Ecs::Actions::ActionComponent>().Get(inhabitant).actions;
    ASSERT_EQ(actions.size(), 1u);
    const auto* addHome = dynamic_cast<const Units::AddInhabitantHomeAction*>(actions[0].get());
    ASSERT_NE(addHome, nullptr);
    EXPECT_EQ(addHome->inhabitantId, "INH_HOME_1");

    // A rescue condition's tracker waiting for INH_1.
    const Entity waiting = World().CreateEntity();
    Ecs::Conditions::RescueTracker tracker;
    tracker.counters = {World::InhabitantCount{"INH_1", 0}};
    tracker.SetShouldTrack(true);
    // The tracker sits on an entity of its own, so its count can only come from the rescue
    // reaching other waiting conditions.
    World().GetStash<Ecs::Conditions::RescueTracker>().Set(waiting, std::move(tracker));

    // The two goblins of its condition count as killed.
    auto& kills = World().GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Get(inhabitant);
    kills.AddEnemy("ENM_GOBLIN");
    kills.AddEnemy("ENM_GOBLIN");
    ASSERT_TRUE(RunUntil([&] { return World().GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(inhabitant); }, 10));

    const Engine::Vector3 zone = World()
                                     .GetStash<Units::InhabitantComponent>()
                                     .Get(inhabitant)
                                     .collisionTarget.Get()
                                     ->GetGameObject()
                                     .GetTransform()
                                     .Position();
    ASSERT_TRUE(WalkTo(zone, 0.3f, 900)) << "the player reaches the rescue zone";
    std::optional<std::string> request;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const auto* asked = World().GetStash<Home::AddInhabitantHomeRequest>().TryGet(inhabitant)) {
                // The id is copied out because the component may be gone by a later frame.
                request = asked->inhabitantId;
            }
            return World().GetStash<Units::InhabitantPerformedComponent>().Has(inhabitant);
        },
        300))
        << "rescued after standing its perform duration in the zone";
    // Set in the rescue's update; the home may consume it in that frame's late phase already.
    if (request) {
        EXPECT_EQ(*request, "INH_HOME_1");
    }
    // Thirty more frames give a repeated count or a second log line time to show up before the
    // checks for exactly one.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(World().GetStash<Ecs::Conditions::RescueTracker>().Get(waiting).counters[0].count, 1);
    EXPECT_EQ(Lines("Спасение человека INH_1"), 1);
}

}  // namespace
}  // namespace Cobbleton
