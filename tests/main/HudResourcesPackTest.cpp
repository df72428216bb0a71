/*
 * Checks that the HUD's gold counters follow the gold the player really holds, through a credit
 * that falls short of the next level and one that pays for it. Boot brings up the first stage,
 * Credit adds gold to the player's storage, and the result is read in three places: the inventory
 * model, the static slot and the resources panel. The slot's update event is recorded too, so the
 * order of the shown values counts as well as the last one.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/components/InventoryModel.h"
#include "items/records/ItemSourceType.h"
#include "items/storage/ItemStorageAspect.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "ui/hud/ItemSlots.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;

// LOC_1's HUD: the static gold slot and the resources panel over the player's storage.
struct HudResourcesPackTest : ::testing::Test {
    HudResourcesPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // Returns the first match, or a null entity when there is none; Boot turns the null into a
    // failure, so later calls can rely on a player.
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            run.engine.RunFrame();
        }
    }
    ::testing::AssertionResult Boot() {
        // Loads the first scene directly and steps one frame before waiting for the stage. The 60
        // frames that follow let the HUD settle before its texts are read.
        run.engine.runtime.GetSceneManager().LoadScene(0);
        run.engine.RunFrame();
        if (!Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        Frames(60);
        return Player().IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }
    int HeldGold() { return run.BootContainer()->Resolve<Items::InventoryModel>()->GetItemCount("RES_GOLD"); }
    // Slots without a resource or a count text are passed over, so the caller may read the count
    // at once. The pointer leads to the live component, which lets the test subscribe to its
    // updates.
    Ui::StaticItemSlot* FindGoldSlot() {
        std::vector<Ui::StaticItemSlotProvider*> slots;
        Engine::GameObject::FindObjectsOfType(slots, true);
        for (auto* slot : slots) {
            Ui::StaticItemSlot& data = slot->GetComponent();
            if (data.resource && data.resource->Id() == "RES_GOLD" && data.count.Get() != nullptr) {
                return &data;
            }
        }
        return nullptr;
    }
    // What the gold slot shows; "(none)" without one.
    std::string GoldSlot() {
        const Ui::StaticItemSlot* slot = FindGoldSlot();
        return slot != nullptr ? slot->count->GetText() : "(none)";
    }
    // The panel's gold slot count; "(none)" without one.
    std::string PanelGold() {
        std::vector<Ui::ResourcesView*> views;
        Engine::GameObject::FindObjectsOfType(views, true);
        for (auto* view : views) {
            for (const auto& ref : view->Slots()) {
                // A slot reference may be empty, so it is tested before its item is read.
                if (const Ui::DynamicItemSlot* slot = ref.Get(); slot && slot->Item().Id() == "RES_GOLD") {
                    return slot->CountText();
                }
            }
        }
        return "(none)";
    }
    void Credit(int count) {
        const Entity player = Player();
        const auto& state = World().GetStash<Units::PlayerUnitStateComponent>().Get(player);
        // Copies the price of the second level to get a ready gold item, then replaces the count
        // in the copy; the template's own price stays as it was. This relies on that price being
        // in gold.
        Items::CountedEntityItem gold =
            World().GetStash<Units::PlayerUnitTemplate>().Get(state.template_).levels[1].price;
        gold.count = count;
        World().GetAspectFactory<Items::ItemStorageAspect>().Get(player).AddItem(gold, Items::ItemSourceType::Command, {});
    }

    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(HudResourcesPackTest, TheGoldSlotFollowsGoldCreditedAndPaidForTheNextLevel) {
    ASSERT_TRUE(Boot()) << ::testing::PrintToString(run.console.Lines());
    const int start = HeldGold();
    // At most 10 gold at the start makes the first credit, 11 - start, at least 1, so the slot has
    // a change to report.
    ASSERT_LT(start, 11) << "the first credit stays short of the level's 12";
    EXPECT_EQ(GoldSlot(), std::to_string(start)) << "the slot is shown from the start, at 0 too";
    Ui::StaticItemSlot* slot = FindGoldSlot();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->onUpdated, nullptr);
    std::vector<std::string> shown;
    // Notes the text at the moment of each update. Reading it after some frames would miss a value
    // that is soon replaced.
    slot->onUpdated->AddListener([&] { shown.push_back(GoldSlot()); });

    // Short of the next level's 12: the gold stays and both slots show it.
    Credit(11 - start);
    Frames(3);
    ASSERT_EQ(HeldGold(), 11);
    EXPECT_EQ(GoldSlot(), "11");
    EXPECT_EQ(PanelGold(), "11");
    EXPECT_EQ(shown, (std::vector<std::string>{"11"}));

    // Enough for the level: it takes its 12 and the slot follows the payment.
    Credit(1);
    Frames(10);
    // The 11 held and the 1 credited make 12, and the level takes them all.
    EXPECT_EQ(HeldGold(), 0);
    EXPECT_EQ(GoldSlot(), "0");
    // The second credit brings two updates, 12 as the gold arrives and 0 once the level is paid.
    EXPECT_EQ(shown, (std::vector<std::string>{"11", "12", "0"}));
}

}  // namespace
}  // namespace Cobbleton
