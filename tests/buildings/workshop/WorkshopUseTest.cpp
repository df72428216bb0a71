/*
 * Runs purchases, contacts and window upkeep of a workshop through whole frames and checks what
 * they leave behind. The fixture builds a world with a workshop, a player and an axe, then places
 * recording steps between the real systems. A test sets fields such as touching, leaving or
 * battle, or stores a buy request, and nothing happens until it calls RunFrame. The first step
 * turns those fields into frame components, the step after the purchase copies its results into
 * vectors, and the cleanup step removes frame data so that it doesn't reach the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopSystems.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "combat/battle/BattleState.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/components/ToolComponent.h"
#include "items/components/ToolStateComponent.h"
#include "items/tools/ToolComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;

// Turns window events into strings such as "open ToolWorkshopWindow 0", the window id followed by
// the trigger's number, so a test can compare kind, order and count of events in one vector
// comparison.
class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendWindowOpen(std::string windowId, Kestrel::Ui::WindowTrigger trigger) override {
        events.push_back("open " + windowId + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string windowId, Kestrel::Ui::WindowTrigger trigger) override {
        events.push_back("close " + windowId + " " + std::to_string(static_cast<int>(trigger)));
    }
    std::vector<std::string> events;
};

// A window with two slots that tells when it refreshes and when it sorts.
class RecordingWindow final : public BaseWorkshopWindow {
public:
    const char* WindowClassName() const override { return "RecordingWindow"; }
    // The slots go into recipeSlots before SpawnSlots because SpawnSlotsInternal is empty here and
    // adds none. Two is the smallest number for which a sort has anything to compare, and the
    // sorted flag depends on a comparison.
    void Fill(World& ecs) {
        for (int i = 0; i < 2; ++i) {
            auto& object = Kestrel::Engine::GameObject::Create("Slot");
            object.GetTransform().SetParent(&GetTransform(), false);
            recipeSlots.emplace_back(ecs.CreateEntity(), &object.AddComponent<ToolWorkshopRecipeSlot>());
        }
        SpawnSlots();
    }
    std::vector<std::string> calls;

protected:
    void SpawnSlotsInternal() override {}
    void DespawnSlots() override { recipeSlots.clear(); }
    void UpdateSlot(Kestrel::Ecs::Entity, BaseWorkshopRecipeSlot&) override {
        // Updates in a row collapse into one entry, so a refresh over both slots leaves a single
        // "update". The list shows that a refresh took place, not how many did, unless the test
        // clears it in between.
        if (calls.empty() || calls.back() != "update") {
            calls.push_back("update");
        }
    }
    // Being asked to compare is taken as the sign of a sort. Returning 0 treats the slots as
    // equal, so no order is preferred.
    int CompareSlots(const BaseWorkshopRecipeSlot*, const BaseWorkshopRecipeSlot*) const override {
        sorted = true;
        return 0;
    }

public:
    // Reading also resets the flag, so each check covers only the time since the previous call.
    // Calling it without using the result discards an earlier sort.
    bool TakeSorted() {
        const bool was = sorted;
        sorted = false;
        return was;
    }

private:
    // Mutable because CompareSlots is const and still has to record the call.
    mutable bool sorted = false;
};

// The purchase, the contact tracking and the window upkeep over one workshop, a player with a
// storage and a tool at level index 0 of three levels.
class WorkshopUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        wood = Item("RES_WOOD");
        stone = Item("RES_STONE");
        axeKind = Item("TOOL_AXE");
        // Three empty levels are enough: their number makes level index 2 the last one, which the
        // AtTheLastLevel row relies on.
        world->GetStash<Items::ToolTemplate>().Set(axeKind, Items::ToolTemplate{"TOOL_AXE", {}, {{}, {}, {}}, {}});
        axe = world->CreateEntity();
        world->GetStash<Items::ToolComponent>().Set(axe, {});
        world->GetStash<Items::ToolStateComponent>().Set(axe, {"TOOL_AXE", 0, axeKind});
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        recipe.itemId = "TOOL_AXE";
        recipe.item = axeKind;
        // Price keys count levels from 1 while the tool's state counts from 0. The axe at index 0
        // is at level 1, so its next upgrade is paid by price[2]: two wood and one stone.
        recipe.price[2] = {{wood, 2}, {stone, 1}};
        workshop = world->CreateEntity();
        world->GetStash<WorkshopComponent>().Set(workshop, WorkshopComponent{"WB_TOOL_1", {}, {{{recipe}}}});
        world->GetStash<WorkshopViewComponent>().Set(workshop, {});
        // This marker makes the workshop a tool workshop, which shows in the window id of the
        // analytics events. The battle test swaps it for the equipment marker.
        world->GetStash<ToolWorkshopComponent>().Set(workshop, {});

        // The game object creates the component, so the shared pointer is taken from the component
        // itself and cast back to the window manager type that the tracking system takes.
        windowManager = std::dynamic_pointer_cast<Kestrel::Ui::WindowManager>(
            Kestrel::Engine::GameObject::Create("Windows").AddComponent<Kestrel::Ui::WindowManager>().shared_from_this());
        // The order matters. Contacts and battle starts are written first so the systems see them
        // in the same frame, the recording step follows the purchase directly, and the window
        // system runs in the late phase, after timers and tracking have had their turn.
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Update(std::make_shared<UpdateStep>(events, "player", [this](World& w) { Act(w); }))
            .Update(std::make_shared<WorkshopBuyRequestSystem>())
            .Update(std::make_shared<UpdateStep>(events, "upgrade", [this](World& w) { Upgrade(w); }))
            .Update(std::make_shared<Ecs::Timers::TimerSystem>())
            .Update(std::make_shared<WorkshopTrackSystem>(windowManager, analytics))
            .Late(std::make_shared<WorkshopWindowSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // These components describe a single frame. Left in place, a contact or a storage
                // change would be seen again in the next frame and the tests could not tell one
                // event from a repeated one.
                w.GetStash<Items::ItemStorageChangedFrame>().RemoveAll();
                w.GetStash<Units::CollisionDataReady>().RemoveAll();
                w.GetStash<Units::CollisionUpdateFrame>().RemoveAll();
                w.GetStash<Combat::EnterBattleStateFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    Entity Item(const std::string& id) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }
    void Hold(Entity item, int count) {
        world->GetStash<Items::ItemStorage>().Get(player).SetItem(Items::CountedEntityItem(item, count));
    }
    // The storage is asked by template id rather than by entity, so the id is read from the item
    // first.
    int Count(Entity item) {
        return world->GetStash<Items::ItemStorage>().Get(player).GetItemCount(
            world->GetStash<Items::ItemTemplate>().Get(item).id);
    }
    // The request sits on the workshop and waits for the next RunFrame. The tool is the fixture's
    // axe in every case, while the payer is a parameter so that a test can name one without a
    // storage.
    void Buy(const WorkshopRecipe& bought, Entity payer) {
        world->GetStash<WorkshopBuyRequest>().Set(workshop, WorkshopBuyRequest{bought, axe, payer});
    }
    void Act(World& w) {
        // A contact frame is written only when there is something to report. touching lasts until
        // the test clears it and lists the workshop as an active contact every frame; leaving is
        // reported once and then reset to null.
        if (touching || !leaving.IsNull()) {
            auto frame = Units::CollisionUpdateFrame::Create();
            if (touching) {
                frame.activeCollision->push_back(workshop);
            }
            if (!leaving.IsNull()) {
                frame.collisionExit->push_back(leaving);
                leaving = {};
            }
            w.GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
            w.GetStash<Units::CollisionDataReady>().Set(player, {});
        }
        // The battle start lasts one frame, so the field is cleared as soon as it has been passed
        // on.
        if (battle) {
            w.GetStash<Combat::EnterBattleStateFrame>().Set(player, {});
            battle = false;
        }
    }
    // What the tool upgrade system would do with the frame: record it.
    void Upgrade(World& w) {
        if (const auto* frame = w.GetStash<Items::ToolUpgradeFrame>().TryGet(player)) {
            upgraded.push_back(frame->toolEntity);
            // The spending is read from the storage change of the same frame, before cleanup
            // removes it. Each entry becomes item id, count, type number and origin, for example
            // "RES_WOODx2 5 WB_TOOL_1"; a missing origin becomes an empty string.
            const auto* changed = w.GetStash<Items::ItemStorageChangedFrame>().TryGet(player);
            if (changed != nullptr) {
                for (const auto& spent : *changed->output) {
                    spends.push_back(spent.item.Id() + "x" + std::to_string(spent.item.count) + " " +
                                     std::to_string(static_cast<int>(spent.type)) + " " + spent.originId.value_or(""));
                }
            }
        }
        // Adds up over frames, on any entity that carries the component, and not just on the
        // player.
        feedbacks += static_cast<int>(w.Filter().With<Audio::PlayFeedbackFrame>().Build().Count());
    }
    // The window's entity as its provider keeps it while it shows.
    Entity ShownWindow(RecordingWindow* window, float delay) {
        // The entity holds a plain pointer, so the window's game object must outlive its use by
        // the systems. The opened flag is what makes it count as shown; the delay is the wait in
        // seconds before a re-sort after a purchase.
        const Entity entity = world->CreateEntity();
        WorkshopWindowComponent component;
        component.Window = window;
        component.upgradeResortDelay = delay;
        world->GetStash<WorkshopWindowComponent>().Set(entity, component);
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(entity, {});
        return entity;
    }
    // Reads the workshop's own flag, which can be set while no window is shown yet.
    bool Opened() const { return world->GetStash<WorkshopViewComponent>().Get(workshop).isWindowOpened; }

    // Declared first and therefore destroyed last, so the engine is still there when the world and
    // the window manager are released.
    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    Entity wood, stone, axeKind, axe, player, workshop, leaving;
    WorkshopRecipe recipe;
    bool touching = false;
    bool battle = false;
    std::vector<Entity> upgraded;
    std::vector<std::string> spends;
    int feedbacks = 0;
};

TEST_F(WorkshopUseTest, APaidRecipeSpendsWithTheWorkshopsOriginAndRaisesTheToolOnce) {
    Hold(wood, 5);
    Hold(stone, 1);
    Buy(recipe, player);
    Buy(recipe, player);  // a second press in the frame replaces the first
    RunFrame(*world, 0);
    // The price for level 2 is two wood and one stone, so 5 - 2 leaves 3 and 1 - 1 leaves 0.
    EXPECT_EQ(Count(wood), 3);
    EXPECT_EQ(Count(stone), 0);
    ASSERT_EQ(upgraded.size(), 1u);
    EXPECT_EQ(upgraded[0], axe);
    EXPECT_EQ(spends, (std::vector<std::string>{"RES_WOODx2 5 WB_TOOL_1", "RES_STONEx1 5 WB_TOOL_1"}));
    EXPECT_EQ(feedbacks, 1);
    EXPECT_FALSE(world->GetStash<WorkshopBuyRequest>().Has(workshop));
}

// Each row departs in one input from a purchase that would succeed: five wood, level index 0, the
// axe's recipe, a price for the next level and a payer with a storage. logs tells whether a
// warning is expected.
struct DroppedCase {
    const char* name;
    int woodHeld;
    int levelIndex;
    const char* recipeItem;
    bool withPrice;
    bool payerHasStorage;
    bool logs;
};

class WorkshopDroppedPurchaseTest : public WorkshopUseTest, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(WorkshopDroppedPurchaseTest, PaysNothingAndRaisesNothing) {
    const DroppedCase& row = GetParam();
    Kestrel::Testing::LogCapture log;
    Hold(wood, row.woodHeld);
    Hold(stone, 1);
    world->GetStash<Items::ToolStateComponent>().Get(axe).level = row.levelIndex;
    WorkshopRecipe asked = recipe;
    // Only the id changes. The item entity still points to the axe kind, so the mismatch with the
    // tool lies in the id alone.
    asked.itemId = row.recipeItem;
    if (!row.withPrice) {
        asked.price.clear();
        // Leaves a price for level 3 that the player could pay, while the axe needs one for level
        // 2. A price for another level must not be used instead.
        asked.price[3] = {{wood, 1}};
    }
    Entity payer = player;
    if (!row.payerHasStorage) {
        // This payer has a player state but no storage. The fixture's player keeps its items, so
        // the counts below also show that nobody else is charged.
        payer = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(payer, {"PLAYER", 0, {}});
    }
    Buy(asked, payer);
    RunFrame(*world, 0);
    EXPECT_EQ(Count(wood), row.woodHeld);
    EXPECT_EQ(Count(stone), 1);
    EXPECT_TRUE(upgraded.empty());
    EXPECT_EQ(feedbacks, 0);
    // A dropped request is removed as well, so it isn't tried again in the next frame.
    EXPECT_FALSE(world->GetStash<WorkshopBuyRequest>().Has(workshop));
    // Too little wood and a tool at its last level are ordinary situations and stay silent. The
    // other three rows mean the request doesn't fit the data, and their warning has to name the
    // workshop.
    EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning, "WB_TOOL_1"), row.logs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkshopDroppedPurchaseTest,
    ::testing::Values(DroppedCase{"NotAffordable", 1, 0, "TOOL_AXE", true, true, false},
                      DroppedCase{"AtTheLastLevel", 5, 2, "TOOL_AXE", true, true, false},
                      DroppedCase{"NoPriceForTheNextLevel", 5, 0, "TOOL_AXE", false, true, true},
                      DroppedCase{"AnotherItemsRecipe", 5, 0, "TOOL_PICKAXE", true, true, true},
                      DroppedCase{"APayerWithoutStorage", 5, 0, "TOOL_AXE", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkshopUseTest, TouchingOpensOnceAndLeavingClosesWhatIsOpen) {
    world->GetStash<BrokenObjectComponent>().Set(workshop, {2, 0});
    touching = true;
    RunFrame(*world, 0);
    EXPECT_FALSE(Opened()) << "a broken workshop stays closed";

    // The player has been in contact since the broken frame, so opening depends on the contact
    // that goes on and not on a new one beginning.
    world->GetStash<BrokenObjectComponent>().Remove(workshop);
    RunFrame(*world, 0);
    RunFrame(*world, 0);
    EXPECT_TRUE(Opened());
    EXPECT_EQ(analytics->events, std::vector<std::string>{"open ToolWorkshopWindow 0"}) << "one open while touching";
    EXPECT_FALSE(windowManager->IsEmpty());

    // Closed by its own button meanwhile: it stays closed while the player stays.
    RunFrame(*world, 0);
    EXPECT_EQ(analytics->events.size(), 1u);

    // Leaving with nothing shown yet (still queued) only clears the flag.
    touching = false;
    leaving = workshop;
    RunFrame(*world, 0);
    EXPECT_FALSE(Opened());
    EXPECT_EQ(analytics->events.size(), 1u);

    touching = true;
    RunFrame(*world, 0);
    auto& object = Kestrel::Engine::GameObject::Create("Window");
    object.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
    // Now there is a shown window to close, so leaving sends an event. Its id comes from the kind
    // of workshop, not from RecordingWindow's class name.
    ShownWindow(&object.AddComponent<RecordingWindow>(), 0);
    touching = false;
    leaving = workshop;
    RunFrame(*world, 0);
    EXPECT_EQ(analytics->events.back(), "close ToolWorkshopWindow 4");
}

TEST_F(WorkshopUseTest, ABattleStartClosesTheWindowAndIgnoresThatFramesContacts) {
    world->GetStash<ToolWorkshopComponent>().Remove(workshop);
    world->GetStash<EquipmentWorkshopComponent>().Set(workshop, {});
    touching = true;
    RunFrame(*world, 0);
    auto& object = Kestrel::Engine::GameObject::Create("Window");
    object.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
    ShownWindow(&object.AddComponent<RecordingWindow>(), 0);
    // touching stays true, so this frame carries both the battle start and a contact. If the
    // contact were handled, a second open event would follow the close.
    battle = true;
    RunFrame(*world, 0);
    EXPECT_FALSE(Opened()) << "the contact of the battle frame reopens nothing";
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"open EquipmentWorkshopWindow 0",
                                                           "close EquipmentWorkshopWindow 4"}));
}

TEST_F(WorkshopUseTest, PurchasesPushTheResortBackAndAStorageChangeMeanwhileOnlyRefreshes) {
    auto& object = Kestrel::Engine::GameObject::Create("Window");
    object.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
    auto& window = object.AddComponent<RecordingWindow>();
    window.Fill(*world);
    // Drops whatever sort the filling caused, so the checks below start from a clean flag.
    window.TakeSorted();
    const Entity shown = ShownWindow(&window, 1.5f);
    // Enough for two purchases at two wood and one stone each.
    Hold(wood, 10);
    Hold(stone, 2);
    Buy(recipe, player);
    RunFrame(*world, 0);
    EXPECT_FALSE(window.TakeSorted()) << "the bought slot stays in place";
    EXPECT_TRUE(world->GetStash<Ecs::Timers::Timer>().Has(shown));

    // Brings the first delay to 1 s of its 1.5 s, so it is still running when the second purchase
    // comes.
    RunFrame(*world, 0.5f);
    RunFrame(*world, 0.5f);
    // Puts the axe back at level 1, since the recipe has a price for level 2 only.
    world->GetStash<Items::ToolStateComponent>().Get(axe).level = 0;
    Buy(recipe, player);
    RunFrame(*world, 0);  // second purchase, 1 s after the first
    EXPECT_FALSE(window.TakeSorted());

    world->GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
    window.calls.clear();
    // The first delay would end here, 1.5 s after the first purchase. That no sort follows shows
    // that the second purchase restarted the wait.
    RunFrame(*world, 0.5f);
    EXPECT_EQ(window.calls, std::vector<std::string>{"update"});
    EXPECT_FALSE(window.TakeSorted()) << "no sort while the delay runs";
    RunFrame(*world, 0.5f);
    EXPECT_FALSE(window.TakeSorted());
    RunFrame(*world, 0.5f);  // 1.5 s after the second purchase
    EXPECT_TRUE(window.TakeSorted());
    EXPECT_FALSE(world->GetStash<Ecs::Timers::Timer>().Has(shown));

    world->GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
    RunFrame(*world, 0);
    EXPECT_TRUE(window.TakeSorted()) << "without a delay running a change sorts at once";
}

}  // namespace
}  // namespace Cobbleton::Testing
