/*
 * Checks that the inventory model and the player's item storage follow each other in both
 * directions without a change echoing back. The fixture pushes a stage group in which a gameplay
 * step runs first, then the backport system, then a step that copies what the player's
 * changed-frame component holds into the fixture. A test either sets gameplay to change the
 * storage inside a frame or changes the model directly between frames, then runs the frame and
 * compares both sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/backport/InventoryModelBackportSystem.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

class InventoryBackportTest : public ::testing::Test {
protected:
    InventoryBackportTest() {
        // The order of the update steps matters: gameplay has to change the storage before the
        // backport system runs for the model to follow in the same frame, and the last step has to
        // come after it to see what it wrote.
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Initializer(std::make_shared<ItemStorageDisposeSystem>())
                .Update(std::make_shared<Testing::UpdateStep>(steps, "gameplay",
                                                              [this](Kestrel::Ecs::World&) {
                                                                  if (gameplay) {
                                                                      gameplay();
                                                                      // Cleared after one run, so later frames of the same
                                                                      // test don't repeat the storage change.
                                                                      gameplay = nullptr;
                                                                  }
                                                              }))
                .Update(std::make_shared<InventoryModelBackportSystem>(model))
                .Update(std::make_shared<Testing::UpdateStep>(steps, "after",
                                                              [this](Kestrel::Ecs::World& world) {
                                                                  const auto* frame =
                                                                      world.GetStash<ItemStorageChangedFrame>().TryGet(player);
                                                                  // Without a changed-frame component both sizes fall
                                                                  // back to 0, but lastInput keeps the last input
                                                                  // seen, so it means something only together with
                                                                  // seenInputs.
                                                                  seenInputs = frame != nullptr ? frame->input->size() : 0;
                                                                  seenOutputs = frame != nullptr ? frame->output->size() : 0;
                                                                  if (frame != nullptr && !frame->input->empty()) {
                                                                      lastInput = frame->input->back();
                                                                  }
                                                              }))
                .Build());
        items.Frame();
    }
    ~InventoryBackportTest() override { items.cobble->PopSystems(); }

    void CreatePlayer() {
        player = items.world->CreateEntity();
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player-state"});
        items.world->GetStash<ItemStorage>().Set(player, ItemStorage::Create(nullptr));
    }
    ItemStorage& Storage() { return items.world->GetStash<ItemStorage>().Get(player); }

    Testing::ItemWorld items;
    Testing::Events steps;
    std::function<void()> gameplay;
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    // Takes analytics, so it must stay declared after it; the templates below need items in the
    // same way.
    std::shared_ptr<InventoryModel> model = std::make_shared<InventoryModel>(
        std::make_shared<BackpackModel>(), analytics, std::make_shared<Testing::QuietGameLogger>());
    Entity player;
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    std::size_t seenInputs = 0;
    std::size_t seenOutputs = 0;
    InputTransaction lastInput;
};

TEST_F(InventoryBackportTest, APickupReachesTheModelInItsFrameWithItsTypeAndOrigin) {
    CreatePlayer();
    gameplay = [this] {
        items.world->GetAspectFactory<ItemStorageAspect>().Get(player).AddItem({wood, 3}, ItemSourceType::EnemyDrop,
                                                                               "boar");
    };
    // Just the update phase runs here, so the model must have the wood before the late and cleanup
    // phases that follow by hand.
    items.world->Update(0.02f);
    EXPECT_EQ(model->GetItemCount("RES_WOOD"), 3);
    ASSERT_EQ(analytics->added.size(), 1u);
    // The fields are id, count, source type as a number (2 for EnemyDrop), origin, and the balance
    // after the add, 0 + 3 = 3.
    EXPECT_EQ(analytics->added[0], (Testing::RecordingAnalytics::Event{"RES_WOOD", 3, 2, "boar", 3}));
    items.world->LateUpdate(0.02f);
    items.world->CleanupUpdate(0.02f);
    items.Frame();
    EXPECT_EQ(model->GetItemCount("RES_WOOD"), 3);
    EXPECT_EQ(Storage().GetItemCount("RES_WOOD"), 3) << "no echo back into the storage";
}

TEST_F(InventoryBackportTest, DirectModelChangesReachTheStorageOnceAtTheNextUpdate) {
    model->AddItem({stone, 4}, ItemSourceType::QuestReward, "quest-1");
    items.Frame();  // no player: dropped
    CreatePlayer();

    model->AddItem({wood, 5}, ItemSourceType::QuestReward, "quest-1");
    items.Frame();
    EXPECT_EQ(Storage().GetItemCount("RES_WOOD"), 5);
    EXPECT_EQ(model->GetItemCount("RES_WOOD"), 5);
    EXPECT_EQ(seenInputs, 1u);
    // The QuestReward type and the quest-1 origin stay with the model; the storage transaction
    // carries a default type and no origin.
    EXPECT_EQ(lastInput.type, ItemSourceType{});
    EXPECT_EQ(lastInput.originId, std::nullopt);
    EXPECT_EQ(Storage().GetItemCount("RES_STONE"), 0);

    items.Frame();
    EXPECT_EQ(Storage().GetItemCount("RES_WOOD"), 5);
    EXPECT_EQ(model->GetItemCount("RES_WOOD"), 5) << "not mirrored back a second time";

    // The model still holds the 4 stones added before the player existed while the storage has
    // none, so the removal yields an output entry without changing a stored count.
    model->RemoveItem("RES_STONE", 4, SpendResourceType::Build, std::nullopt, false);
    items.Frame();
    EXPECT_EQ(seenOutputs, 1u) << "the views are told even though the storage held none";
    EXPECT_EQ(Storage().GetItemCount("RES_WOOD"), 5);
}

}  // namespace
}  // namespace Cobbleton::Items
