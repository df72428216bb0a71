/*
 * Runs the exchange request and track systems in a real stage group and checks payments, window
 * opening, joystick locking and popups. A scripted step comes first in the frame and turns the
 * fixture's entering and battle fields into the one-frame components the systems react to. The
 * request system then settles purchases against the player's storage, and the track system follows
 * buildings and the window. Cleanup steps end the frame by removing requests and one-frame
 * components, so a test that needs to see those must look between update and cleanup. Recorders
 * for quest events and analytics hold what was reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeSystems.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "combat/battle/BattleState.h"
#include "core/DoorKeeper.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;

// Keeps completed exchanges as text, in the order they were published. Events of another type fail
// the dynamic_cast and are ignored.
class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> exchanges;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* exchange = dynamic_cast<const Quest::ExchangeCompleteEvent*>(&event)) {
            // The counts are totals for the entry, not per exchange: two rounds of 3 wood for 2
            // stone read 6 RES_WOOD -> 4 RES_STONE.
            exchanges.push_back(std::to_string(exchange->Price.count) + " " + exchange->Price.Id() + " -> " +
                                std::to_string(exchange->Result.count) + " " + exchange->Result.Id());
        }
    }
};

// Notes each window close as the window name and the trigger's integer value, for example
// ExchangeWindow 9.
class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    std::vector<std::string> closes;
    void SendWindowClose(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        closes.push_back(window + " " + std::to_string(static_cast<int>(trigger)));
    }
};

// The request and track systems in the stage's order, a player with wood, gold and stone, and a
// scripted step before them: `entering` is walked into this frame, `battle` starts one.
class ExchangeBuildingTest : public ::testing::Test {
protected:
    // Items are created before the recipes because a recipe stores the item entities, and the
    // player needs both its unit state and a storage for requests to be accepted.
    void SetUp() override {
        world = MakeWorld();
        wood = Item("RES_WOOD");
        gold = Item("RES_GOLD");
        stone = Item("RES_STONE");
        // A recipe is an id, a price and a result, so 4 wood buy 1 gold here and 3 wood buy 2
        // stone below. Both draw on the same wood, which the payment cases depend on.
        woodGold = ExchangeRecipe{"EXR_WOOD_GOLD", {wood, 4}, {gold, 1}};
        woodStone = ExchangeRecipe{"EXR_WOOD_STONE", {wood, 3}, {stone, 2}};
        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        // The component's own shared pointer is cast back to WindowManager, so the track system
        // shares ownership with the engine object instead of starting a second reference count.
        windowManager = std::dynamic_pointer_cast<Kestrel::Ui::WindowManager>(
            Kestrel::Engine::GameObject::Create("Windows")
                .AddComponent<Kestrel::Ui::WindowManager>()
                .shared_from_this());
        track = std::make_shared<ExchangeBuildingTrackSystem>(windowManager, joystickLocker, analytics);
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The scripted step must stay ahead of the two systems, so that a collision or battle set
        // through the fixture is handled in the same frame.
        builder.Update(std::make_shared<UpdateStep>(events, "player", [this](World& w) { Act(w); }))
            .Update(std::make_shared<ExchangeBuyRequestSystem>(quests))
            .Update(track)
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // These components are meant to last one frame. Left in place, the same collision
                // or battle start would be handled again in the next frame.
                w.GetStash<Items::ItemStorageChangedFrame>().RemoveAll();
                w.GetStash<Units::CollisionDataReady>().RemoveAll();
                w.GetStash<Units::CollisionUpdateFrame>().RemoveAll();
                w.GetStash<Combat::EnterBattleStateFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        // One frame with zero elapsed time passes before the test body, so the systems have
        // already run once on a world without buildings.
        RunFrame(*world, 0);
    }
    void TearDown() override {
        // The guard keeps a world that is already disposed from being disposed a second time.
        if (!world->IsDisposed()) {
            world->Dispose();
        }
    }

    Entity Item(const std::string& id) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }
    // The building gets both recipes and a closed view, but no IsActive; the popup test relies on
    // that and adds it later.
    Entity Building(const std::string& id = "EXB_MARKET") {
        const Entity building = world->CreateEntity();
        world->GetStash<ExchangeBuildingComponent>().Set(building, {id, {woodGold, woodStone}});
        world->GetStash<ExchangeViewComponent>().Set(building, {});
        world->Commit();
        return building;
    }
    // Sets the amount outright instead of adding to it, so holding 0 empties the item between
    // cases.
    void Hold(Entity item, int count) {
        world->GetStash<Items::ItemStorage>().Get(player).SetItem(Items::CountedEntityItem(item, count));
    }
    // Storage is queried by the template id, so the item entity is first resolved to its id.
    int Count(Entity item) {
        return world->GetStash<Items::ItemStorage>().Get(player).GetItemCount(
            world->GetStash<Items::ItemTemplate>().Get(item).id);
    }
    // Sends a purchase as its own entity, the way the request system receives it. The building id
    // is plain text and the purchase tests create no building at all; the id turns up again in the
    // error log when the request is dropped.
    void Request(CountedRecipes recipes, Entity who) {
        const Entity request = world->CreateEntity();
        world->GetStash<ExchangeBuyRequest>().Set(request, {"EXB_MARKET", std::move(recipes), who});
        world->Commit();
    }
    // Each trigger is consumed as it is used: entering goes back to null and battle to false, so a
    // test must set them again for every frame that should see them.
    void Act(World& w) {
        if (!entering.IsNull()) {
            auto frame = Units::CollisionUpdateFrame::Create();
            frame.collisionEnter->push_back(entering);
            // The collision sits on the player and lists the building that was entered, not the
            // other way round.
            w.GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
            w.GetStash<Units::CollisionDataReady>().Set(player, {});
            entering = {};
        }
        if (battle) {
            w.GetStash<Combat::EnterBattleStateFrame>().Set(player, {});
            battle = false;
        }
    }
    // The window's own entity, as its provider keeps it while it shows.
    Entity ShownWindow() {
        // The battle test needs this entity because walking in only asks for the window; nothing
        // in this fixture shows one.
        const Entity window = world->CreateEntity();
        world->GetStash<ExchangeWindowComponent>().Set(window, {});
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
        world->Commit();
        return window;
    }
    void Frame() { RunFrame(*world); }

    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordingQuestEvents> quests = std::make_shared<RecordingQuestEvents>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // The locker is constructed from the keeper and the joystick, so both have to be declared
    // before it.
    std::shared_ptr<Kestrel::DoorKeeper> keeper = std::make_shared<Kestrel::DoorKeeper>();
    std::shared_ptr<Ui::OnScreenJoystick> joystick = std::make_shared<Ui::OnScreenJoystick>();
    std::shared_ptr<Locker::JoystickLocker> joystickLocker = std::make_shared<Locker::JoystickLocker>(keeper, joystick);
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<ExchangeBuildingTrackSystem> track;
    // A default entity is null, which is how the scripted step tells that nobody walks in this
    // frame.
    Entity wood, gold, stone, player, entering;
    ExchangeRecipe woodGold, woodStone;
    bool battle = false;
};

TEST_F(ExchangeBuildingTest, RecipesAreValuesThatKeyTheRequestInInsertionOrder) {
    EXPECT_EQ(woodGold, (ExchangeRecipe{"EXR_WOOD_GOLD", {wood, 4}, {gold, 1}}));
    // Differing in the price count alone, or in the id alone as below, is enough to make two
    // recipes unequal.
    EXPECT_FALSE(woodGold == (ExchangeRecipe{"EXR_WOOD_GOLD", {wood, 5}, {gold, 1}}));
    EXPECT_FALSE(woodGold == (ExchangeRecipe{"EXR_OTHER", {wood, 4}, {gold, 1}}));
    CountedRecipes recipes;
    // The stone recipe goes in first although its id sorts after the gold one, so finding it at
    // the front proves insertion order instead of sorting.
    recipes[woodStone] = 1;
    recipes[woodGold] = 2;
    // A recipe built afresh finds the existing entry because keys compare by value: 1 + 4 gives 5
    // and the size stays 2.
    recipes[ExchangeRecipe{"EXR_WOOD_STONE", {wood, 3}, {stone, 2}}] += 4;
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes.begin()->first.id, "EXR_WOOD_STONE");
    EXPECT_EQ(recipes.begin()->second, 5);
}

TEST_F(ExchangeBuildingTest, ARequestPaysEachEntryBeforeGrantingItAndSkipsWhatCannotBePaid) {
    struct Case {
        const char* name;
        int wood;
        int goldTimes;
        int stoneTimes;
        int woodAfter, goldAfter, stoneAfter;
        std::vector<std::string> events;
    };
    // With 10 wood, one gold exchange takes 4 and two stone exchanges take the other 6. With 7
    // wood, 3 are left after the gold; they would pay one stone exchange, but two were asked for
    // and need 6, so the entry is skipped whole instead of being reduced.
    const std::vector<Case> cases = {
        {"both recipes share the wood", 10, 1, 2, 0, 1, 4, {"4 RES_WOOD -> 1 RES_GOLD", "6 RES_WOOD -> 4 RES_STONE"}},
        {"the first takes the wood the second needed", 7, 1, 2, 3, 1, 0, {"4 RES_WOOD -> 1 RES_GOLD"}},
        {"nothing affordable changes nothing", 3, 1, 0, 3, 0, 0, {}},
        {"times below one are skipped", 10, 0, -2, 10, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one player and one recorder, so the amounts and the recorded events are
        // reset each time.
        quests->exchanges.clear();
        Hold(wood, c.wood);
        Hold(gold, 0);
        Hold(stone, 0);
        CountedRecipes recipes;
        recipes[woodGold] = c.goldTimes;
        recipes[woodStone] = c.stoneTimes;
        Kestrel::Testing::LogCapture log;
        Request(std::move(recipes), player);
        // Only the update phase runs here, since ExchangeCompleteFrame and the request would be
        // gone after cleanup. The late and cleanup phases below complete the frame.
        world->Update(0.02f);
        EXPECT_EQ(Count(wood), c.woodAfter);
        EXPECT_EQ(Count(gold), c.goldAfter);
        EXPECT_EQ(Count(stone), c.stoneAfter);
        EXPECT_EQ(quests->exchanges, c.events);
        EXPECT_TRUE(world->GetStash<ExchangeCompleteFrame>().Has(player)) << "the window refreshes either way";
        // In every case with fewer than two exchanges the stone entry is among those not carried
        // out, whether unaffordable, zero or negative, and the warning names it.
        if (c.events.size() < 2) {
            EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "EXR_WOOD_STONE"));
        }
        world->LateUpdate(0.02f);
        world->CleanupUpdate(0.02f);
        EXPECT_TRUE(world->Filter().With<ExchangeBuyRequest>().Build().IsEmpty()) << "a request lives one frame";
        EXPECT_FALSE(world->GetStash<ExchangeCompleteFrame>().Has(player));
    }
}

TEST_F(ExchangeBuildingTest, ARequestForSomethingThatIsNotTheLivePlayerIsDropped) {
    Hold(wood, 10);
    // The stranger can pay, with 10 wood in its own storage, but lacks the player's unit state.
    // That makes identity, not lack of goods, the reason for the drop.
    const Entity stranger = world->CreateEntity();
    world->GetStash<Items::ItemStorage>().Set(stranger, Items::ItemStorage::Create(nullptr));
    world->GetStash<Items::ItemStorage>().Get(stranger).SetItem(Items::CountedEntityItem(wood, 10));
    // A disposed entity leaves a handle that no longer refers to anything alive, as when the
    // player vanishes between sending and handling.
    const Entity gone = world->CreateEntity();
    world->DisposeEntity(gone);
    for (const Entity who : {stranger, gone}) {
        Kestrel::Testing::LogCapture log;
        CountedRecipes recipes;
        recipes[woodGold] = 1;
        Request(std::move(recipes), who);
        Frame();
        EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "EXB_MARKET"));
        EXPECT_TRUE(quests->exchanges.empty());
        EXPECT_TRUE(world->Filter().With<ExchangeBuyRequest>().Build().IsEmpty());
    }
    // A dropped request takes nothing from either storage: the stranger's 10 wood and the player's
    // 10 are both intact.
    EXPECT_EQ(world->GetStash<Items::ItemStorage>().Get(stranger).GetItemCount("RES_WOOD"), 10);
    EXPECT_EQ(Count(wood), 10);
}

TEST_F(ExchangeBuildingTest, EnteringOpensOneWindowWithOneLockAndItsClosingFreesTheJoystick) {
    const Entity market = Building();
    entering = market;
    Frame();
    EXPECT_TRUE(world->GetStash<ExchangeViewComponent>().Get(market).isWindowOpened);
    EXPECT_FALSE(windowManager->IsEmpty()) << "the window is asked for";
    EXPECT_TRUE(joystick->IsLocked());

    // Walking in again while the window is still queued asks for nothing more.
    entering = market;
    // A second entry must not take a second lock, because closing releases one and the joystick
    // would then stay locked.
    Frame();
    EXPECT_TRUE(track->HoldsJoystickLock());

    // The window clears the flag when it goes; the next frame frees the joystick, one lock only.
    world->GetStash<ExchangeViewComponent>().Get(market).isWindowOpened = false;
    Frame();
    EXPECT_FALSE(track->HoldsJoystickLock());
    EXPECT_FALSE(joystick->IsLocked()) << "a second lock would still hold it";
}

TEST_F(ExchangeBuildingTest, ABuildingNotVisitedDoesNotFreeTheJoystickOfTheOneVisited) {
    const Entity market = Building();
    // This building's view is closed throughout. A system that freed the joystick for any closed
    // building would break the lock held for the market.
    Building("EXB_OTHER");
    entering = market;
    Frame();
    // The extra frame has no collision, so the lock has to last by itself while the window is
    // marked open.
    Frame();
    EXPECT_TRUE(joystick->IsLocked());
    // Disposal releases a lock still held, even though the market is still marked open.
    track->Dispose();
    EXPECT_FALSE(joystick->IsLocked()) << "no lock outlives the systems";
}

TEST_F(ExchangeBuildingTest, ABattleStartClosesTheOpenWindowAndFreesTheJoystickThatFrame) {
    const Entity market = Building();
    const Entity other = Building("EXB_OTHER");
    // The second building is the visited one, so the battle has to find the open view among
    // several instead of taking the first.
    entering = other;
    Frame();
    ShownWindow();
    // Closing the window, clearing the mark, freeing the joystick and reporting the close all have
    // to happen in the one frame that follows.
    battle = true;
    Frame();
    EXPECT_FALSE(world->GetStash<ExchangeViewComponent>().Get(other).isWindowOpened);
    EXPECT_FALSE(world->GetStash<ExchangeViewComponent>().Get(market).isWindowOpened);
    EXPECT_FALSE(joystick->IsLocked());
    EXPECT_EQ(analytics->closes, std::vector<std::string>{"ExchangeWindow 9"});

    // A battle with nothing open reports nothing.
    battle = true;
    Frame();
    // The recorder is not cleared in between, so a size of 1 means the second battle added no
    // line.
    EXPECT_EQ(analytics->closes.size(), 1u);
}

TEST_F(ExchangeBuildingTest, APopupShowsOnceAtTheFirstFrameItsBuildingIsActive) {
    const Entity market = Building();
    auto& popup = Kestrel::Engine::GameObject::Create("Popup");
    popup.SetActive(false);
    world->GetStash<ActivateExchangeBuildingPopup>().Set(market, {&popup});
    world->Commit();
    // The building has no IsActive yet, so the popup stays hidden and its pending component is
    // kept.
    Frame();
    EXPECT_FALSE(popup.ActiveSelf());
    world->GetStash<Ecs::Common::Activation::IsActive>().Set(market, {});
    world->Commit();
    Frame();
    EXPECT_TRUE(popup.ActiveSelf());
    EXPECT_FALSE(world->GetStash<ActivateExchangeBuildingPopup>().Has(market));
    // Hiding the popup by hand while the building stays active shows that it is not raised every
    // frame: the pending component was removed when it was first shown.
    popup.SetActive(false);
    Frame();
    EXPECT_FALSE(popup.ActiveSelf());
}

}  // namespace
}  // namespace Cobbleton::Testing
