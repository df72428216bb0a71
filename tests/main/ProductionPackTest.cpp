/*
 * Checks a building upgrade end to end by booting the game's pack from a prepared save folder and
 * reading the live world. Each test builds its own run, boots it, finds the sawmill entity and
 * compares its components, storage zones and animator with expected numbers. The purchase test
 * sets the gold held, puts an upgrade flag on the entity and advances frames, so that the game's
 * own systems accept or refuse the request. Boot has to succeed before the static helpers are
 * used, since they resolve the world and the inventory from the run's container.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "buildings/components/BuildingComponents.h"
#include "buildings/upgrade/Upgrade.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// The sawmill of the start tile, upgraded as the upgrade window's buy does it.
struct ProductionPackTest : ::testing::Test {
    // The folder is filled here, before a test body constructs its PackRun over the same path, so
    // the run finds the earlier save when it boots.
    ProductionPackTest() { Testing::WriteAnEarlierRun(data); }

    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    static Items::InventoryModel& Inventory(PackRun& run) { return *run.BootContainer()->Resolve<Items::InventoryModel>(); }
    // Scans the craft buildings for the matching id and returns a null entity when there is none.
    // Tests assert on that once, and the limit helpers then repeat the lookup without checking it.
    static Entity Sawmill(PackRun& run) {
        Kestrel::Ecs::World& world = World(run);
        for (const Entity entity : world.Filter().With<Buildings::CraftBuildingComponent>().Build()) {
            if (world.GetStash<Buildings::CraftBuildingComponent>().Get(entity).id == "CB_SAWMILL") {
                return entity;
            }
        }
        return {};
    }
    // Sets the gold the player holds; the sawmill's recipe has loaded the gold template.
    static void HoldGold(PackRun& run, int count) {
        // Works by difference: with 10 held and 3 wanted it removes 7, with 3 held and 4 wanted it
        // adds 1.
        const int held = Inventory(run).GetItemCount("RES_GOLD");
        if (held > count) {
            Inventory(run).RemoveItem("RES_GOLD", held - count, Items::SpendResourceType::Craft, std::nullopt, false);
            return;
        }
        Kestrel::Ecs::World& world = World(run);
        // Adding needs the template's entity, whereas removal above works from the id alone, hence
        // this search.
        for (const Entity item : world.Filter().With<Items::ItemTemplate>().Build()) {
            if (world.GetStash<Items::ItemTemplate>().Get(item).id == "RES_GOLD") {
                // An equal count also reaches this point and adds nothing, so a missing template
                // is reported even when no gold had to change.
                if (count > held) {
                    Inventory(run).AddItem(Items::CountedEntityItem(item, count - held), Items::ItemSourceType::Command, {});
                }
                return;
            }
        }
        // Records a failure without stopping the test, so later expectations still run with the
        // old amount.
        ADD_FAILURE() << "no gold template";
    }
    static Engine::Animator& Animator(PackRun& run, Entity building) {
        auto* changer = World(run).GetStash<Buildings::UpgradeBuildingView>().Get(building).animatorStateChanger.Get();
        return *changer->GetGameObject().GetComponent<Engine::Animator>();
    }
    // Counts matching lines, not occurrences: a line that contains the text twice still counts
    // once.
    static long Lines(PackRun& run, const std::string& text) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Reads the limit the storage zone is using now, not the one in the level data. The index
    // picks an input in the building's order, and at() throws if it is out of range.
    static int InputLimit(PackRun& run, std::size_t input) {
        Kestrel::Ecs::World& world = World(run);
        const auto& building = world.GetStash<Buildings::CraftBuildingComponent>().Get(Sawmill(run));
        return world.GetStash<Buildings::ResourceStorageInputZone>().Get(building.storageInputEntities.at(input)).totalLimit;
    }
    // Also taken from the live zone, which is why it can differ from the current level's
    // outputLimit after an upgrade.
    static int OutputLimit(PackRun& run) {
        Kestrel::Ecs::World& world = World(run);
        const auto& building = world.GetStash<Buildings::CraftBuildingComponent>().Get(Sawmill(run));
        return world.GetStash<Buildings::ResourceStorageOutputZone>().Get(building.storageOutputEntity).totalLimit;
    }

    // Belongs to the fixture, so it outlives the PackRun that each test keeps as a local.
    Engine::Testing::TempFolder data;
};

TEST_F(ProductionPackTest, TheSawmillSpawnsLockedAtLevelOneWithTheOfferOfLevelTwo) {
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot());
    const Entity sawmill = Sawmill(run);
    ASSERT_FALSE(sawmill.IsNull());
    Kestrel::Ecs::World& world = World(run);
    EXPECT_EQ(world.GetStash<Buildings::CraftBuildingComponent>().Get(sawmill).currentLevelIndex, 0);
    EXPECT_EQ(InputLimit(run, 0), 4);
    EXPECT_EQ(InputLimit(run, 1), 2);
    EXPECT_EQ(OutputLimit(run), 3);
    const auto& offer = world.GetStash<Buildings::UpgradeComponent>().Get(sawmill);
    // Zero-based like currentLevelIndex: 1 is the value that index takes once the offer is bought.
    EXPECT_EQ(offer.level, 1);
    ASSERT_EQ(offer.price.size(), 1u);
    EXPECT_EQ(offer.price[0].Id(), "RES_GOLD");
    EXPECT_EQ(offer.price[0].count, 4);
    // The offer previews the first input's limit, 4 now and 6 after the purchase.
    EXPECT_EQ(offer.fromValue, 4);
    EXPECT_EQ(offer.toValue, 6);
    // Locked behind the wood: the animator shows the locked state.
    EXPECT_EQ(Animator(run, sawmill).GetInteger("CurrentState"), -1);
}

TEST_F(ProductionPackTest, FourGoldBuyTheUpgradeAndThreeAreRefused) {
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot());
    const Entity sawmill = Sawmill(run);
    ASSERT_FALSE(sawmill.IsNull());
    Kestrel::Ecs::World& world = World(run);

    // One short of the price of 4, so the request has to be refused.
    HoldGold(run, 3);
    world.GetStash<Buildings::UpgradeFlag>().Set(sawmill, {});
    run.engine.RunFrames(2);
    // A refusal consumes the flag too. The request is therefore not repeated in the second frame,
    // and the log below holds exactly one refusal.
    EXPECT_FALSE(world.GetStash<Buildings::UpgradeFlag>().Has(sawmill));
    EXPECT_EQ(world.GetStash<Buildings::CraftBuildingComponent>().Get(sawmill).currentLevelIndex, 0);
    EXPECT_TRUE(world.GetStash<Buildings::UpgradeComponent>().Has(sawmill));
    EXPECT_EQ(InputLimit(run, 0), 4);
    EXPECT_EQ(Inventory(run).GetItemCount("RES_GOLD"), 3);
    EXPECT_EQ(Lines(run, "upgrade to level 2 refused"), 1) << ::testing::PrintToString(run.console.Lines());

    HoldGold(run, 4);
    // Set anew because the refused attempt used up the first flag.
    world.GetStash<Buildings::UpgradeFlag>().Set(sawmill, {});
    // The flag is taken in the next update; the late phase of that frame raises the animation
    // event, which the animation system delivers in the frame after.
    bool changed = false;
    // Looks after every frame and stops at the first match, because the change may show as a
    // pending trigger or as a state already entered, depending on when it is sampled.
    for (int frame = 0; frame < 3 && !changed; ++frame) {
        run.engine.RunFrame();
        Engine::Animator& animator = Animator(run, sawmill);
        // State 2 alone is not enough: the trigger must still be set, or Rising must be the
        // current or the next state.
        changed = animator.GetInteger("CurrentState") == 2 &&
                  (animator.IsTriggerSet(Engine::Animator::StringToHash("ChangeState")) ||
                   animator.GetCurrentAnimatorStateInfo(0).shortNameHash == Engine::Animator::StringToHash("Rising") ||
                   animator.GetNextAnimatorStateInfo(0).shortNameHash == Engine::Animator::StringToHash("Rising"));
    }
    EXPECT_TRUE(changed);
    const auto& building = world.GetStash<Buildings::CraftBuildingComponent>().Get(sawmill);
    EXPECT_EQ(building.currentLevelIndex, 1);
    EXPECT_EQ(Inventory(run).GetItemCount("RES_GOLD"), 0);
    EXPECT_FALSE(world.GetStash<Buildings::UpgradeFlag>().Has(sawmill));
    // The last level offers nothing more.
    EXPECT_FALSE(world.GetStash<Buildings::UpgradeComponent>().Has(sawmill));
    // Input zones take the new limits at once, 4 to 6 and 2 to 3, unlike the output zone below.
    EXPECT_EQ(InputLimit(run, 0), 6);
    EXPECT_EQ(InputLimit(run, 1), 3);
    // The output limit and the duration of level 2 come with the next spawn.
    EXPECT_EQ(building.CurrentLevel().outputLimit, 5);
    EXPECT_EQ(OutputLimit(run), 3);
}

}  // namespace
}  // namespace Cobbleton
