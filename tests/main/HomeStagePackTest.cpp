#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "items/components/ItemStorage.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/ICobbleWorld.h"
#include "world/actions/UnlockComponents.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;

// The HUD's home button on the right of LOC_1's 1920 x 1080 screen; the home HUD's back button top left.
constexpr float HomeX = 1820, HomeY = 220;
constexpr float BackX = 120, BackY = 980;

// The trip home through the HUD and back, as the pack wires it.
struct HomeStagePackTest : ::testing::Test {
    HomeStagePackTest() { Testing::WriteAnEarlierRun(data); }

    void Tap(float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{3, phase, x, y});
            run.engine.RunFrame();
        }
    }
    std::string CurrentStage() {
        const auto current = run.BootContainer()->Resolve<Stages::CurrentStageProvider>()->Id();
        return current ? *current : std::string();
    }
    std::shared_ptr<Ecs::ICobbleWorld> World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>(); }
    // Runs frames until the stage is current and its world ready.
    bool RunUntilReady(const std::string& stage) {
        for (int frame = 0; frame < 600; ++frame) {
            run.engine.RunFrame();
            if (CurrentStage() == stage && World()->IsWorldReady()) {
                return true;
            }
        }
        return false;
    }

    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(HomeStagePackTest, TheHomeButtonLoadsTheTrainWithItsPlayerAndTheBackButtonReturnsToTheFirstStage) {
    ASSERT_TRUE(run.Boot());
    ASSERT_EQ(CurrentStage(), "LOC_1");
    Tap(HomeX, HomeY);
    ASSERT_TRUE(RunUntilReady("LOC_HOME"));
    // The arrival's transition ends before the HUD takes taps.
    run.engine.RunFrames(120);

    Kestrel::Ecs::World& ecs = World()->Get();
    int players = 0;
    for (const Kestrel::Ecs::Entity player :
         ecs.Filter().With<Home::HomePlayerFlag>().With<Units::PlayerUnitStateComponent>().Build()) {
        ++players;
        EXPECT_TRUE(ecs.GetStash<Units::UnitEquipmentComponent>().Has(player)) << "its saved equipment restored";
        EXPECT_FALSE(ecs.GetStash<Home::UnitEquipmentCreateRequest>().Has(player));
        EXPECT_FALSE(ecs.GetStash<Units::PlayerUnitStateComponent>().Get(player).id.empty());
    }
    EXPECT_EQ(players, 1);
    EXPECT_FALSE(ecs.Filter().With<Home::HomePlayerFlag>().With<Items::ItemStorage>().Build().IsEmpty())
        << "the home player gets its backpack once the locomotive stands";

    int locomotives = 0;
    for (const Kestrel::Ecs::Entity locomotive :
         ecs.Filter().With<Home::LocomotiveComponent>().With<Home::BaseCarriageComponent>().Build()) {
        ++locomotives;
        EXPECT_EQ(ecs.GetStash<Home::BaseCarriageComponent>().Get(locomotive).currentLevelIndex, 0);
        EXPECT_FALSE(ecs.GetStash<Stages::IsLoadingFlag>().Has(locomotive));
        EXPECT_FALSE(ecs.GetStash<Ecs::Actions::IsLocked>().Has(locomotive)) << "a first visit has nothing to open";
        EXPECT_EQ(ecs.GetStash<Home::WorkerPlacementComponent>().Get(locomotive).workers.size(), 1u)
            << "the player's figure";
    }
    EXPECT_EQ(locomotives, 1);
    EXPECT_EQ(run.PlayerTransform(), nullptr) << "the home has no walking character";

    Tap(BackX, BackY);
    ASSERT_TRUE(RunUntilReady("LOC_1"));
    run.engine.RunFrames(30);
    EXPECT_NE(run.PlayerTransform(), nullptr) << "the player's unit stands on the first stage again";
    EXPECT_TRUE(ecs.Filter().With<Home::HomePlayerFlag>().Build().IsEmpty()) << "the home player left with its stage";
}

}  // namespace
}  // namespace Cobbleton
