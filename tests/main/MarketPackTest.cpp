/*
 * Plays the market and the stranger through two runs over one data folder. The first run trades
 * wood by a single row and then by selling all, answers the stranger, and loses focus so that the
 * stage file can be checked. The second boots from what the first left behind and checks that the
 * stranger stays away. Players are moved by stick events and windows by their own buttons, while
 * the recorder listens on the quest bus to show which exchanges and choices were announced. The
 * wood amounts build on each other, from 10 to 6 to 2, so the order of the steps matters.
 */
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ISettingsService.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Selectable.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "ui/common/CommonControls.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/screens/choice/ChoiceObjectWindow.h"
#include "ui/screens/equipment/NewEquipmentWindow.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

using Testing::Child;
using Testing::Click;
using Testing::DismissNewEquipment;

namespace Engine = Kestrel::Engine;
using Buildings::ExchangeWindow;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// World positions on Tile_5: the market and the stranger.
constexpr float MarketX = 11, MarketZ = 13;
constexpr float StrangerX = 6, StrangerZ = 14;

// Turns bus events into plain strings that can be compared as a list. The bus is given this
// object's address, so it has to stay in place until it is unsubscribed.
struct ExchangeRecorder {
    void OnExchange(const Quest::ExchangeCompleteEvent& event) {
        // Four wood for one gold is recorded as "RES_WOOD 4 > RES_GOLD 1".
        exchanges.emplace_back(event.Price.Id() + " " + std::to_string(event.Price.count) + " > " + event.Result.Id() +
                               " " + std::to_string(event.Result.count));
    }
    void OnChoice(const Quest::ChoiceDoneEvent& event) { choices.push_back(event.ChoiceObjectId); }
    std::vector<std::string> exchanges;
    std::vector<std::string> choices;
};

// The market and the stranger north of the start tile, over a stage saved with Tile_5 open.
struct MarketPackTest : ::testing::Test {
    MarketPackTest() {
        Testing::WriteAnEarlierRun(data);
        // Goes to the same path the helper has just written, so it must come second for the stage
        // with the open tile to be the one that boots.
        data.Write("Storage/stages/LOC_1.json",
                   std::string(R"({"state": {"type": "exploration", "id": "LOC_1", )") + Testing::SeenComics +
                       R"(, "tiles": [{"id": "Tile_5", "isPerformed": true, "isEnabled": true, "costPaid": {"RES_WOOD": 9}}]}})");
    }

    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    static int Held(PackRun& run, const char* item) {
        return run.BootContainer()->Resolve<Items::InventoryModel>()->GetItemCount(item);
    }
    // Adds wood up to `count` (the market's recipes load its template).
    static void HoldWood(PackRun& run, int count) {
        Kestrel::Ecs::World& world = World(run);
        for (const Entity item : world.Filter().With<Items::ItemTemplate>().Build()) {
            if (world.GetStash<Items::ItemTemplate>().Get(item).id == "RES_WOOD") {
                // Only the difference is added: with 3 held and 10 asked for, 7 go in. The count
                // asked for should therefore not be below what is already held.
                run.BootContainer()->Resolve<Items::InventoryModel>()->AddItem(
                    Items::CountedEntityItem(item, count - Held(run, "RES_WOOD")), Items::ItemSourceType::Command, {});
                return;
            }
        }
        ADD_FAILURE() << "no wood template";
    }
    static bool RunUntil(PackRun& run, const std::function<bool()>& done, int frames = 300) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Steers toward (x, z) until `arrived` holds, then lets go of the stick.
    // The bat on the start tile, picked up on the way, shows its new-equipment window: close it, as a
    // player would, so that the windows this test waits for can open.
    static ::testing::AssertionResult WalkToward(PackRun& run, float x, float z, const std::function<bool()>& arrived) {
        // Each pass closes the equipment window, tests for arrival, steers and then runs a frame.
        // Arrival is whatever the caller's predicate says, such as a window opening, so the unit
        // need not reach the exact point.
        for (int frame = 0; frame < 900; ++frame) {
            DismissNewEquipment();
            if (arrived()) {
                run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
                // The zero stick is only queued at this point. The extra frame delivers it, so the
                // walk has ended before the caller goes on.
                run.engine.RunFrame();
                return ::testing::AssertionSuccess();
            }
            Engine::Transform* player = run.PlayerTransform();
            if (player != nullptr) {
                const float dx = x - player->Position().x;
                const float dz = z - player->Position().z;
                // The floor of 0.01 keeps the division valid when the unit stands exactly on the
                // target, where 0 / 0.01 gives a resting stick. Farther away the result is a
                // direction of length one.
                const float length = std::max(std::sqrt(dx * dx + dz * dz), 0.01f);
                run.engine.events.Enqueue(Engine::StickEvent{"left", dx / length, dz / length});
            }
            run.engine.RunFrame();
        }
        // Looked up again for the message, as the unit may be missing. NAN is then printed in
        // place of a position.
        Engine::Transform* player = run.PlayerTransform();
        return ::testing::AssertionFailure() << "never arrived toward " << x << ", " << z << "; at "
                                             << (player ? player->Position().x : NAN) << ", "
                                             << (player ? player->Position().z : NAN);
    }
    // The window while it is open (a closed one stays, its canvas off).
    template <class T>
    static T* Shown() {
        T* window = Engine::GameObject::FindObjectOfType<T>();
        if (window == nullptr || !window->GetGameObject().ActiveInHierarchy()) {
            return nullptr;
        }
        // The template keyword is required because the type of window depends on T. Without it the
        // compiler would read the following angle bracket as a less-than sign.
        auto* canvas = window->GetGameObject().template GetComponent<Engine::Canvas>();
        return canvas != nullptr && canvas->Enabled() ? window : nullptr;
    }
    // Reads the file anew on each call. A file that cannot be opened gives an empty string, which
    // then fails the search in the test.
    std::string SavedStage() {
        std::ifstream file(data.Path() / "Storage/stages/LOC_1.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Engine::Testing::TempFolder data;
};

TEST_F(MarketPackTest, TheMarketExchangesARowThenSellsAllAndTheStrangerLeavesForGood) {
    {
        // Lives only inside this block, so its world is disposed of before the second run is built
        // on the same folder.
        PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(run.Boot());
        ASSERT_TRUE(run.GroundShown("Tile_5"));
        ASSERT_NE(Engine::GameObject::Find("CHO_STRANGER"), nullptr);
        ExchangeRecorder recorder;
        auto bus = run.BootContainer()->Resolve<Quest::QuestEventHandler>();
        bus->Subscribe<&ExchangeRecorder::OnExchange>(&recorder);
        bus->Subscribe<&ExchangeRecorder::OnChoice>(&recorder);
        HoldWood(run, 10);
        // No gold to begin with, so that the 2 bought stay below what a level-up would take.
        if (const int held = Held(run, "RES_GOLD"); held > 0) {
            run.BootContainer()->Resolve<Items::InventoryModel>()->RemoveItem("RES_GOLD", held, Items::SpendResourceType::Craft,
                                                                             std::nullopt, false);
        }
        // Later checks are relative to these two amounts, so they do not depend on what the pack
        // hands out at the start.
        const int gold = Held(run, "RES_GOLD");
        const int stone = Held(run, "RES_STONE");

        // Into the market: its window lists both recipes, each at its most.
        ASSERT_TRUE(WalkToward(run, MarketX, MarketZ, [] { return Shown<ExchangeWindow>() != nullptr; }));
        // The window can be open before its rows are there, so the rows get their own wait. The
        // pointer is fetched after that.
        ASSERT_TRUE(RunUntil(run, [] { return Shown<ExchangeWindow>()->Views().size() == 2; }, 60));
        ExchangeWindow* window = Shown<ExchangeWindow>();
        ASSERT_NE(window, nullptr);
        const auto first = window->Views()[0];
        EXPECT_EQ(first->Recipe().id, "EXR_WOOD_GOLD");
        // The slider starts at the number of whole exchanges the wood allows: 10 / 4 gives 2 with
        // 2 over, and 10 / 3 gives 3 with 1 over.
        EXPECT_EQ(first->slider->Value(), 2) << "10 wood at 4";
        EXPECT_EQ(window->Views()[1]->slider->Value(), 3) << "10 wood at 3";
        auto* joystick = Engine::GameObject::FindObjectOfType<Ui::OnScreenJoystick>(true);
        ASSERT_NE(joystick, nullptr);
        EXPECT_TRUE(joystick->IsLocked());

        // The first row's slider down to 1, then its exchange button (a pooled copy of the row).
        first->slider->SetValue(1);
        Click(first->exchangeButton.Get() ? &first->exchangeButton->GetGameObject() : nullptr);
        // One exchange at 4 takes the wood from 10 to 6. With the slider left at 2 it would have
        // dropped to 2.
        ASSERT_TRUE(RunUntil(run, [&] { return Held(run, "RES_WOOD") == 6; }, 30));
        EXPECT_EQ(Held(run, "RES_GOLD"), gold + 1);

        // Sell all with two rows: the confirmation first; accepted with its box on.
        ASSERT_EQ(window->Views().size(), 2u);
        Click(window->sellAll.Get());
        ASSERT_TRUE(window->IsConfirmationShown());
        EXPECT_EQ(Held(run, "RES_WOOD"), 6) << "nothing before the answer";
        // The box has to be ticked before Accept is pressed. Its effect is checked further down,
        // where the setting says that the confirmation need not be shown again.
        window->confirmationPanel->checkbox->SetIsOn(true);
        Click(Child(*window, "Confirmation/Box/Accept"));
        EXPECT_FALSE(window->IsConfirmationShown());
        // The result depends on the order of the rows. With gold first, 6 wood becomes 2, too
        // little for stone at 3. With stone first, two exchanges would use up all 6.
        ASSERT_TRUE(RunUntil(run, [&] { return Held(run, "RES_WOOD") == 2; }, 30));
        // Runs five more frames so that an unwanted further exchange would show in the amounts and
        // in the recorder.
        RunUntil(run, [] { return false; }, 5);
        EXPECT_EQ(Held(run, "RES_GOLD"), gold + 2) << "the gold row takes its 4 first";
        EXPECT_EQ(Held(run, "RES_STONE"), stone) << "the 2 left buy no stone";
        // One entry comes from the row's button and one from selling all. A stone exchange or a
        // repeated one would make the list differ.
        EXPECT_EQ(recorder.exchanges,
                  (std::vector<std::string>{"RES_WOOD 4 > RES_GOLD 1", "RES_WOOD 4 > RES_GOLD 1"}));
        // The 2 wood left is below both prices, so no row is offered and the button for selling
        // all goes as well.
        EXPECT_TRUE(window->Views().empty());
        EXPECT_FALSE(window->sellAll->ActiveSelf());
        EXPECT_FALSE(run.BootContainer()->Resolve<App::ISettingsService>()->ShouldShowExchangeConfirmation());

        // Closed, the player walks on to the stranger and answers 2: the stranger goes.
        Click(Child(*window, "Panel/Close"));
        ASSERT_TRUE(RunUntil(run, [] { return Shown<ExchangeWindow>() == nullptr; }, 120));
        // Gives the lock two more frames after the window has gone before the joystick is checked.
        RunUntil(run, [] { return false; }, 2);
        EXPECT_FALSE(joystick->IsLocked()) << "freed once the window went";
        ASSERT_TRUE(WalkToward(run, StrangerX, StrangerZ, [] { return Shown<Ui::ChoiceObjectWindow>() != nullptr; }));
        Ui::ChoiceObjectWindow* choice = Shown<Ui::ChoiceObjectWindow>();
        ASSERT_NE(choice->title.Get(), nullptr);
        EXPECT_EQ(choice->title->StringReference().Entry().Key(), "stranger_question");
        Click(Child(*choice, "Panel/Answer2"));
        ASSERT_TRUE(RunUntil(run, [] { return Engine::GameObject::Find("CHO_STRANGER") == nullptr; }, 120));
        EXPECT_EQ(recorder.choices, std::vector<std::string>{"CHO_STRANGER"});
        // Both handlers are removed while the recorder still exists, since the bus holds its
        // address.
        bus->Unsubscribe<&ExchangeRecorder::OnExchange>(&recorder);
        bus->Unsubscribe<&ExchangeRecorder::OnChoice>(&recorder);

        // The stage file is read right after this, while the run is still alive, so the save
        // checked here does not come from shutting down.
        run.LoseFocus();
        EXPECT_TRUE(std::regex_search(
            SavedStage(),
            std::regex(R"("type":\s*"choiceObject",\s*"modelId":\s*"CHO_STRANGER",\s*"uniqueId":\s*"LOC_1_cho_stranger",\s*"isRemoved":\s*true)")))
            << SavedStage();
    }
    {
        PackRun next{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(next.Boot());
        EXPECT_EQ(Engine::GameObject::Find("CHO_STRANGER"), nullptr) << "removed for good";
        // Shows that the tile's contents did load, so the missing stranger is not just the result
        // of an empty stage.
        EXPECT_NE(Engine::GameObject::Find("EXB_MARKET"), nullptr);
    }
}

}  // namespace
}  // namespace Cobbleton
