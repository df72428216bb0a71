#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "items/components/ToolComponent.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/Transform.h"
#include "stages/teleports/TeleportComponents.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/fsm/UnitFsmState.h"
#include "units/interaction/PerformComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

const std::string ChoppedTree = "Log: [LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_TREE)";
const std::string ChoppedWood = "Log: [LOG] Добавлен ресурс (RES_WOOD: 3)";

// The first stage of the bundled pack, seen through its ECS world.
struct TreeChopPackTest : ::testing::Test {
    TreeChopPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    template <class T>
    bool PlayerHas() {
        const Entity player = Player();
        return !player.IsNull() && World().GetStash<T>().Has(player);
    }
    std::string State() {
        const auto* machine = World().GetStash<Units::FiniteStateMachine>().TryGet(Player());
        return machine != nullptr && machine->state ? machine->state->Id() : std::string();
    }
    bool TeleportLocked(const std::string& id) {
        for (const Entity entity : World().Filter().With<Stages::TeleportComponent>().Build()) {
            if (World().GetStash<Stages::TeleportComponent>().Get(entity).id == id) {
                return World().GetStash<Ecs::Actions::IsLocked>().Has(entity);
            }
        }
        ADD_FAILURE() << "no teleport " << id;
        return false;
    }
    Engine::Vector3 Position() { return run.PlayerTransform()->Position(); }
    // Runs frames until `done` holds (false when it never does); every frame must leave the player
    // without a swing of its weapon.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (PlayerHas<Combat::AttackProcess>()) {
                swung = true;
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }
    long Lines(const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    void Stick(float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Boots as the player does and lets the unit arrive, watching every frame after the spawn.
    ::testing::AssertionResult Boot() {
        run.engine.runtime.GetSceneManager().LoadScene(0);
        run.engine.RunFrame();
        if (!Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        RunUntil([] { return false; }, 60);
        return Player().IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }

    Engine::Testing::TempFolder data;
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    bool swung = false;
};

TEST_F(TreeChopPackTest, TheWalkWestTakesTheAxeAndAtTheTreeTheStateMachineChopsItIntoWoodThatUnlocksTheWoodTeleport) {
    ASSERT_TRUE(Boot()) << ::testing::PrintToString(run.console.Lines());
    EXPECT_EQ(State(), "STATE_PLAYER_IDLE");
    EXPECT_TRUE(PlayerHas<Combat::AttackBlockFlag>());
    EXPECT_TRUE(TeleportLocked("TELEPORT_LOC_1_WOOD"));
    EXPECT_FALSE(TeleportLocked("TELEPORT_LOC_1"));

    // West past the wood and the axe lying on Tile_2, to stand south of the trees.
    Stick(-1, 0);
    ASSERT_TRUE(RunUntil([&] { return Position().x < -6; }));
    const auto& perform = World().GetStash<Units::PerformComponent>().Get(Player());
    EXPECT_TRUE(perform.HasTool(Items::ToolPerformType::Chop));
    EXPECT_EQ(Lines("Log: [LOG] Добавлен ресурс (RES_WOOD: 3)"), 1);
    EXPECT_EQ(Lines("Log: [LOG] Выполнен квест: Q_LOC1_ARRIVE"), 1);
    // The three wood the teleport asks for.
    EXPECT_FALSE(TeleportLocked("TELEPORT_LOC_1_WOOD"));
    EXPECT_EQ(State(), "STATE_PLAYER_IDLE");

    // North into reach of the trees: standing there, the state machine goes to work.
    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return Position().z > 1.7f; }));
    Stick(0, 0);
    ASSERT_TRUE(RunUntil([&] { return State() == "STATE_PLAYER_WORK"; }, 30));
    EXPECT_TRUE(PlayerHas<Units::IsPerformingFlag>() || !PlayerHas<Units::PerformBlockFlag>());

    // Three strokes take a tree down; the wood it drops lands next to the player, who collects it.
    ASSERT_TRUE(RunUntil([&] { return Lines(ChoppedTree) > 0; }, 6 * 60))
        << ::testing::PrintToString(run.console.Lines());
    RunUntil([] { return false; }, 60);
    EXPECT_GE(Lines(ChoppedWood), 2);
    // With no tree left in reach the work ends.
    ASSERT_TRUE(RunUntil([&] { return State() == "STATE_PLAYER_IDLE"; }, 6 * 60));
    EXPECT_TRUE(PlayerHas<Units::PerformBlockFlag>());
    EXPECT_FALSE(swung) << "the player swung its weapon with no target";
}

// With nothing to fight the player idles with its attack blocked: no swing at spawn or later.
TEST_F(TreeChopPackTest, WithNoTargetThePlayerIdlesWithItsAttackBlockedAndNeverSwings) {
    ASSERT_TRUE(Boot()) << ::testing::PrintToString(run.console.Lines());
    // A swing a second long, as a weapon in hand gives: were the attack open, it would start.
    World().GetStash<Combat::AttackComponent>().Get(Player()).speed = 1;
    RunUntil([] { return false; }, 120);
    EXPECT_EQ(State(), "STATE_PLAYER_IDLE");
    EXPECT_TRUE(PlayerHas<Combat::AttackBlockFlag>());
    EXPECT_FALSE(swung) << "the player swung its weapon with no target";
}

}  // namespace
}  // namespace Cobbleton
