/*
 * Walks the player through the first stage's two workshops: it pays for the tool workshop's
 * repair, buys the axe's second level there, browses the equipment workshop, then restarts to see
 * that the repair was kept. Helpers steer the player toward world positions and step frames until
 * a component or a window shows the expected state. Item counts are compared with values read
 * earlier in the test, so the order of gifts, payments and readings matters. The final part reads
 * the saved text, ends the first run and boots a second one over the same folder.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/sender/AnalyticEventsSender.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/tools/ToolAspect.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Selectable.h"
#include "units/interaction/PerformComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Buildings::BaseWorkshopRecipeSlot;
using Buildings::EquipmentWorkshopWindow;
using Buildings::ToolWorkshopWindow;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// World positions on Tile_3: the tool workshop's price zone and building, the equipment workshop.
constexpr float ZoneX = -5, ZoneZ = 7;
constexpr float ToolWorkshopX = -5, ToolWorkshopZ = 10.5f;
constexpr float EquipmentWorkshopX = -12.5f, EquipmentWorkshopZ = 10;

// LOC_1's two workshops north of the trees, as the pack places them.
struct WorkshopPackTest : ::testing::Test {
    // Runs after the members are built, so the folder and the PackRun exist by then; the earlier
    // run is written before a test calls Boot.
    WorkshopPackTest() { Testing::WriteAnEarlierRun(data); }

    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // A filter with no match gives a null Entity, which lets the tests wait for something to spawn
    // by polling IsNull.
    static Entity First(Kestrel::Ecs::Filter& filter) {
        for (const Entity entity : filter) {
            return entity;
        }
        return {};
    }
    // Asks for an ItemStorage besides the control mark, because Held and the gifts read and fill
    // that storage.
    static Entity Player(PackRun& run) {
        return First(World(run).Filter().With<Units::ControlledByPlayer>().With<Items::ItemStorage>().Build());
    }
    // The tag picks the tool or the equipment workshop. The view component is required too, so the
    // result stays null until the workshop has both its data and its view.
    template <class TTag>
    static Entity Workshop(PackRun& run) {
        return First(World(run)
                         .Filter()
                         .With<Buildings::WorkshopComponent>()
                         .With<Buildings::WorkshopViewComponent>()
                         .With<TTag>()
                         .Build());
    }
    static int Held(PackRun& run, const char* item) {
        return World(run).GetStash<Items::ItemStorage>().Get(Player(run)).GetItemCount(item);
    }
    // Finds the workshop's object by name and reads the state its animator shows. A missing object
    // or animator gives -100, which cannot be mistaken for the 2 the tests expect of a repaired
    // workshop.
    static int CurrentState(const char* workshop) {
        Engine::GameObject* object = Engine::GameObject::Find(workshop);
        auto* animator = object != nullptr ? object->GetComponent<Engine::Animator>() : nullptr;
        return animator != nullptr ? animator->GetInteger("CurrentState") : -100;
    }
    // The condition is checked after each frame, so at least one frame runs when the limit is
    // above zero. A condition that counts its own calls therefore counts frames.
    static bool RunUntil(PackRun& run, const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    static void Stick(PackRun& run, float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Steers toward (x, z) until `arrived` holds, then lets go of the stick.
    static ::testing::AssertionResult WalkToward(PackRun& run, float x, float z, const std::function<bool()>& arrived) {
        // Up to 900 frames, about 15 s at 60 frames a second. Arrival is tested before steering,
        // so a player who is already there gets a centred stick and one frame to take it in.
        for (int frame = 0; frame < 900; ++frame) {
            // Called on every pass, since a new-equipment notice may come up at any point of the
            // walk.
            Testing::DismissNewEquipment();
            if (arrived()) {
                Stick(run, 0, 0);
                run.engine.RunFrame();
                return ::testing::AssertionSuccess();
            }
            // While the player has no transform the stick is left as it was, but the frame still
            // runs and uses up one of the 900.
            if (Engine::Transform* player = run.PlayerTransform()) {
                const float dx = x - player->Position().x;
                const float dz = z - player->Position().z;
                // Dividing by the length gives a stick of full tilt in the right direction: from
                // (-5, 7) to (-5, 10.5) the offset (0, 3.5) becomes (0, 1). The floor of 0.01
                // avoids dividing by zero when the player stands on the target.
                const float length = std::max(std::sqrt(dx * dx + dz * dz), 0.01f);
                Stick(run, dx / length, dz / length);
            }
            run.engine.RunFrame();
        }
        // Fetched afresh for the message, with NAN printed when there is no player to report on.
        Engine::Transform* player = run.PlayerTransform();
        return ::testing::AssertionFailure() << "never arrived toward " << x << ", " << z << "; at "
                                             << (player ? player->Position().x : NAN) << ", "
                                             << (player ? player->Position().z : NAN);
    }
    // The window while it is open (a closed one stays, its canvas off).
    template <class T>
    static T* Shown() {
        // Finding the window is not enough to call it open: its object must be active in the
        // hierarchy and its canvas enabled. Null stands for a missing window as well as a closed
        // one.
        T* window = Engine::GameObject::FindObjectOfType<T>();
        if (window == nullptr || !window->GetGameObject().ActiveInHierarchy()) {
            return nullptr;
        }
        auto* canvas = window->GetGameObject().template GetComponent<Engine::Canvas>();
        return canvas != nullptr && canvas->Enabled() ? window : nullptr;
    }
    // Adds the recipe's price for the axe's second level to the player's storage.
    static void GiveTheAxePrice(PackRun& run, Entity workshop) {
        // The helper returns void because a failed ASSERT leaves the function with a plain return.
        // Such a failure ends this helper and not the test that called it.
        const auto& recipes = World(run).GetStash<Buildings::WorkshopComponent>().Get(workshop).levels.at(0).recipes;
        ASSERT_EQ(recipes.size(), 1u);
        ASSERT_NE(recipes[0].PriceOf(2), nullptr);
        for (const Items::CountedEntityItem& item : *recipes[0].PriceOf(2)) {
            // Each item of the price goes in with its own count, so the gift covers the purchase
            // exactly.
            World(run).GetAspectFactory<Items::ItemStorageAspect>().Get(Player(run)).AddItem(
                item, Items::ItemSourceType::Command, {});
        }
    }
    // Returns the text of the workshop's saved entry, or an empty string when no file under the
    // folder has one. A later matching file replaces an earlier one.
    std::string Record() {
        std::string record;
        for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path())) {
            if (!file.is_regular_file()) {
                continue;
            }
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t start = text.find("\"type\": \"workshop\"");
            if (start != std::string::npos) {
                // The entry is cut at the first closing brace after "repairPricePaid", brace
                // included, so the paid items fall inside the returned text.
                record = text.substr(start, text.find('}', text.find("\"repairPricePaid\"", start)) - start + 1);
            }
        }
        return record;
    }
    void WatchWindowReports(PackRun& run) {
        auto sender = run.BootContainer()->Resolve<Analytics::AnalyticEventsSender>();
        // Each report becomes one string, such as "ToolWorkshopWindow opened EnterInteractZone".
        // The views are copied into it, so the stored report does not depend on the sender's text.
        // The subscription is kept in a member because the reports are needed for the length of
        // the test.
        reported = sender->WindowReported.Add([this](std::string_view window, std::string_view trigger, bool opened) {
            reports.push_back(std::string(window) + (opened ? " opened " : " closed ") + std::string(trigger));
        });
    }

    // Comes before the holder so that the folder is destroyed after the run that writes to it.
    Engine::Testing::TempFolder data;
    std::optional<PackRun> holder{std::in_place, COBBLETON_ASSETS_DIR, data.Path()};
    std::vector<std::string> reports;
    Kestrel::EventSubscription reported;
};

// The wood count read before the repair is the baseline for the whole purchase. With 3 wood found,
// the repair leaves 0, the gift adds the wood part of the axe's price, and buying brings the count
// back to 0.
TEST_F(WorkshopPackTest, TheToolWorkshopIsRepairedForThreeWoodSellsTheAxeItsSecondLevelAndARestartKeepsItRepaired) {
    PackRun& run = *holder;
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto& world = World(run);
    WatchWindowReports(run);

    // West over the wood and the axe on Tile_2: Tile_3 opens and its workshops spawn.
    Stick(run, -1, 0);
    ASSERT_TRUE(RunUntil(run, [&] { return run.PlayerTransform()->Position().x < -7.5f; }, 600));
    Stick(run, 0, 0);
    // The axe entity is kept from here on, as its level is read from the same entity after the
    // purchase.
    const Entity axe = world.GetStash<Units::PerformComponent>().Get(Player(run)).GetTool(Items::ToolPerformType::Chop);
    ASSERT_FALSE(axe.IsNull()) << "the axe is picked up";
    // The workshop spawns some frames after its tile opens, so it has to be waited for before its
    // components are read.
    ASSERT_TRUE(RunUntil(run, [&] { return !Workshop<Buildings::ToolWorkshopComponent>(run).IsNull(); }, 300));
    const Entity tool = Workshop<Buildings::ToolWorkshopComponent>(run);
    EXPECT_TRUE(world.GetStash<Ecs::Actions::IsLocked>().Has(tool)) << "it starts broken";
    EXPECT_TRUE(world.GetStash<Buildings::BrokenObjectComponent>().Has(tool));
    EXPECT_EQ(world.GetStash<Buildings::WorkshopComponent>().Get(tool).id, "WB_TOOL_1");
    ASSERT_GE(Held(run, "RES_WOOD"), 3) << "the wood lying on Tile_2";
    const int wood = Held(run, "RES_WOOD");

    // Into the price zone: its 3 wood unlock the workshop, whose repair then runs 2 s.
    ASSERT_TRUE(WalkToward(run, ZoneX, ZoneZ, [&] { return !world.GetStash<Ecs::Actions::IsLocked>().Has(tool); }));
    // Exactly 3 wood are gone however much was collected, which shows that the zone takes its
    // price and no more.
    EXPECT_EQ(Held(run, "RES_WOOD"), wood - 3);
    EXPECT_EQ(Shown<ToolWorkshopWindow>(), nullptr);
    int frames = 0;
    ASSERT_TRUE(RunUntil(run, [&] {
        // Counts the frames of the repair. 2 s at 60 frames a second is 120, and the bounds of 100
        // and 140 allow for the frames around its start and end.
        ++frames;
        return !world.GetStash<Buildings::BrokenObjectComponent>().Has(tool);
    }, 4 * 60));
    EXPECT_GE(frames, 100) << "about 2 s at 60 frames a second";
    EXPECT_LE(frames, 140);
    EXPECT_EQ(CurrentState("WB_TOOL_1"), 2);
    EXPECT_EQ(Shown<ToolWorkshopWindow>(), nullptr) << "the zone is not the building";

    // Into the building: the window lists the axe with the price of its second level.
    GiveTheAxePrice(run, tool);
    // Read after the gift, so the stone paid by the purchase shows as one less than this number.
    const int stone = Held(run, "RES_STONE");
    ASSERT_TRUE(WalkToward(run, ToolWorkshopX, ToolWorkshopZ, [] { return Shown<ToolWorkshopWindow>() != nullptr; }));
    ToolWorkshopWindow* window = Shown<ToolWorkshopWindow>();
    ASSERT_NE(window, nullptr);
    // The full list is compared, so the walk through the price zone must have reported no window.
    EXPECT_EQ(reports, (std::vector<std::string>{"ToolWorkshopWindow opened EnterInteractZone"}));
    ASSERT_EQ(window->SortedSlots().size(), 1u);
    BaseWorkshopRecipeSlot* slot = window->SortedSlots().front();
    EXPECT_EQ(slot->State(), BaseWorkshopRecipeSlot::RecipeState::Upgrade);
    EXPECT_EQ(slot->Level(), 1);
    // One view for each resource in the price, here wood and stone.
    EXPECT_EQ(slot->PriceViews().size(), 2u);
    ASSERT_NE(slot->button.Get(), nullptr);
    EXPECT_TRUE(slot->button->Enabled());

    // The buy button (a pooled copy's, listened to in code): paid, and the axe is at level 2 that frame.
    slot->button->OnClick().Invoke();
    // One frame is run for the purchase, and the checks below expect the payment, the new level
    // and the slot's state to be in place by its end.
    run.engine.RunFrame();
    // LevelIndex starts at zero, so 1 is the second level, while the slot's Level() gave 1 for the
    // first. The second is also the last, as the slot's MaxLevel state shows.
    EXPECT_EQ(Items::ToolAspect(world, axe).LevelIndex(), 1);
    EXPECT_EQ(Held(run, "RES_WOOD"), wood - 3);
    EXPECT_EQ(Held(run, "RES_STONE"), stone - 1);
    EXPECT_EQ(slot->State(), BaseWorkshopRecipeSlot::RecipeState::MaxLevel);

    // Leaving the building closes the window.
    ASSERT_TRUE(WalkToward(run, ZoneX, ZoneZ, [] { return Shown<ToolWorkshopWindow>() == nullptr; }));
    EXPECT_EQ(reports.back(), "ToolWorkshopWindow closed ExitInteractZone");

    // The equipment workshop stands repaired; its helmet toggle lists the worn helmet.
    const Entity equipment = Workshop<Buildings::EquipmentWorkshopComponent>(run);
    ASSERT_FALSE(equipment.IsNull());
    EXPECT_FALSE(world.GetStash<Ecs::Actions::IsLocked>().Has(equipment));
    EXPECT_EQ(CurrentState("WB_EQUIP_1"), 2);
    // The building is reached when its window opens, not at an exact position.
    ASSERT_TRUE(WalkToward(run, EquipmentWorkshopX, EquipmentWorkshopZ,
                           [] { return Shown<EquipmentWorkshopWindow>() != nullptr; }));
    EquipmentWorkshopWindow* equipmentWindow = Shown<EquipmentWorkshopWindow>();
    ASSERT_NE(equipmentWindow, nullptr);
    EXPECT_EQ(equipmentWindow->CurrentFilter(), Units::WearableSlot::Weapon);
    ASSERT_NE(equipmentWindow->helmetToggle.Get(), nullptr);
    // The window opens on the weapon filter, so the toggle has to be switched on before the
    // helmet's slot is listed.
    equipmentWindow->helmetToggle->SetIsOn(true);
    EXPECT_EQ(equipmentWindow->CurrentFilter(), Units::WearableSlot::Helmet);
    ASSERT_EQ(equipmentWindow->SortedSlots().size(), 1u);
    // The window lists its slots by their base type. The cast reaches the equipment slot's own
    // data and gives null if the slot is of another kind.
    const auto* helmet = dynamic_cast<const Buildings::EquipmentWorkshopRecipeSlot*>(equipmentWindow->SortedSlots().front());
    ASSERT_NE(helmet, nullptr);
    EXPECT_TRUE(helmet->IsEquipped);
    EXPECT_EQ(helmet->SlotData().Recipe.itemId, "EQUIP_HELMET");
    EXPECT_EQ(helmet->State(), BaseWorkshopRecipeSlot::RecipeState::Upgrade);
    EXPECT_EQ(helmet->PriceViews().size(), 2u) << "8 gold, 2 wood";

    // A focus loss saves the repaired workshop with what its zone took; the next run spawns it repaired.
    run.LoseFocus();
    // The record is read after the focus loss has saved the run. The 3 wood in it are what the
    // repair zone took, not what the player holds.
    const std::string record = Record();
    EXPECT_NE(record.find("\"isRepaired\": true"), std::string::npos) << record;
    EXPECT_NE(record.find("\"RES_WOOD\": 3"), std::string::npos) << record;
    EXPECT_NE(record.find("\"modelId\": \"WB_TOOL_1\""), std::string::npos) << record;
    // The first run ends before the next one opens the same folder; its world, entities and
    // windows are not used after this line.
    holder.reset();

    PackRun next(COBBLETON_ASSETS_DIR, data.Path());
    ASSERT_TRUE(next.Boot());
    // The restored workshop spawns during the frames after the boot. Both its lock and its broken
    // mark must be gone when it is first seen, so no second repair is played.
    ASSERT_TRUE(RunUntil(next, [&] { return !Workshop<Buildings::ToolWorkshopComponent>(next).IsNull(); }, 300));
    const Entity restored = Workshop<Buildings::ToolWorkshopComponent>(next);
    EXPECT_FALSE(World(next).GetStash<Ecs::Actions::IsLocked>().Has(restored)) << "repaired at once";
    EXPECT_FALSE(World(next).GetStash<Buildings::BrokenObjectComponent>().Has(restored));
    // Gives the animator a frame to take on the repaired state before it is read.
    next.engine.RunFrame();
    EXPECT_EQ(CurrentState("WB_TOOL_1"), 2);
}

}  // namespace
}  // namespace Cobbleton
