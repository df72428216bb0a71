/*
 * Boots the bundled pack over a temporary data folder and drives its mill through one upgrade,
 * frame by frame. The test finds the mill in the ECS world, fills its input zone by hand, then
 * polls the console to learn that the level rose. After that it checks the new price and lets the
 * running upgrade finish before it reads the next offer, so the steps depend on one another in
 * that order.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "buildings/components/BuildingComponents.h"
#include "buildings/upgrade/Upgrade.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

using Kestrel::Ecs::Entity;
using Testing::PackRun;

long Lines(PackRun& run, const std::string& part) {
    const auto& lines = run.console.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The pack's mill on the start tile: its first price delivered, it rises and asks the next one.
TEST(TransformerPackTest, TheMillRisesOnceItsWoodIsInAndThenAsksWoodAndStone) {
    Kestrel::Engine::Testing::TempFolder data;
    Testing::WriteAnEarlierRun(data);
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    Kestrel::Ecs::World& world = run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get();
    Entity mill;
    for (const Entity entity : world.Filter().With<Buildings::TransformerComponent>().Build()) {
        mill = entity;
    }
    ASSERT_FALSE(mill.IsNull()) << ::testing::PrintToString(run.console.Lines());
    const auto& transformer = world.GetStash<Buildings::TransformerComponent>().Get(mill);
    EXPECT_EQ(transformer.id, "TB_MILL");
    EXPECT_EQ(transformer.currentLevelIndex, 0);
    auto* zone = world.GetStash<Buildings::ResourceStorageInputZone>().TryGet(transformer.storageInputEntity);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->totalLimit, 3);

    // The three units of wood are in (as the player's deliveries land them).
    zone->limitedResources.find("RES_WOOD")->second.item.count = 3;
    const std::string upgraded = "Апгрейд трансформера (TB_MILL) на 2";
    // The console is polled after each frame, so the loop ends on the frame that logs the upgrade.
    // If 30 frames pass without the line, the count below is 0 and the test stops there.
    for (int frame = 0; frame < 30 && Lines(run, upgraded) == 0; ++frame) {
        run.engine.RunFrame();
    }
    ASSERT_EQ(Lines(run, upgraded), 1) << ::testing::PrintToString(run.console.Lines());
    // The index starts at zero: 1 here is the level that the console line calls 2.
    EXPECT_EQ(world.GetStash<Buildings::TransformerComponent>().Get(mill).currentLevelIndex, 1);
    // Looked up again, since the earlier pointer was taken before the frames that carried out the
    // upgrade.
    zone = world.GetStash<Buildings::ResourceStorageInputZone>().TryGet(transformer.storageInputEntity);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->totalLimit, 4);
    EXPECT_EQ(zone->limitedResources.find("RES_WOOD")->second.TotalCount(), 0);
    EXPECT_EQ(zone->limitedResources.find("RES_STONE")->second.TotalCount(), 0);

    // The clip plays 1.5 s; then the next offer is level 2's.
    for (int frame = 0; frame < 600 && world.GetStash<Buildings::UpgradeProcess>().Has(mill); ++frame) {
        run.engine.RunFrame();
    }
    // The offer is read after the upgrade process has left the mill or the 600 frames have run
    // out. Its level of 2 is one above the mill's current index of 1.
    const auto* offer = world.GetStash<Buildings::UpgradeComponent>().TryGet(mill);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->level, 2);
}

}  // namespace
}  // namespace Cobbleton
