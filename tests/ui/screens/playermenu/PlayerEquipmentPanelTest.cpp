/*
 * Checks how the equipment panel sizes its grid, hands out item views, splits a unit's items
 * between worn slots and grid, and how the stats panel prints its numbers. Panel() builds a
 * complete panel in code with its own view pool, and most tests then call GetEmptySlot or
 * UpdatePanel and inspect the resulting views. The refusal of a bad column count is tested on a
 * panel instantiated from template text instead. Clicks end up as lines in the recording factory's
 * log, so the tests can tell which command a view was given.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/modifications/ModificationStorage.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "support/LogCapture.h"
#include "ui/screens/playermenu/PlayerMenuFixture.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/stats/StatsComponents.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using testing::ElementsAre;

// A panel over a viewport 400 wide, its grid's cells 100 × `cell`, `spacing` apart, three worn views
// and item views from a pool.
struct PanelTest : Testing::PlayerMenuFixture {
    // Builds the panel in a fixed order: fields first, then Construct with factory and pool, then
    // activation, and Initialize last. A test may call it several times, and each call gives an
    // independent panel.
    PlayerEquipmentPanel& Panel(float height, int columns = 3, float cell = 100, float spacing = 10) {
        GameObject& root = GameObject::Create("Panel", &canvasObject.GetTransform());
        root.AddComponent<Kestrel::Engine::RectTransform>();
        // The root stays inactive until its fields are set and Construct has run, so that the
        // panel does not wake up half wired.
        root.SetActive(false);
        auto& made = root.AddComponent<PlayerEquipmentPanel>();
        auto& viewport = MakeRect("Viewport", root, {0, 0}, {400, height});
        auto& scroll = viewport.GetGameObject().AddComponent<Kestrel::Engine::ScrollRect>();
        scroll.SetViewport(&viewport);
        made.scrollRect = &scroll;
        auto& content = MakeRect("Content", viewport.GetGameObject(), {0, 0}, {400, 0});
        auto& layout = content.GetGameObject().AddComponent<Kestrel::Engine::GridLayoutGroup>();
        layout.SetCellSize({100, cell});
        layout.SetSpacing({10, spacing});
        layout.SetConstraint(Kestrel::Engine::GridConstraint::FixedColumnCount);
        layout.SetConstraintCount(columns);
        made.grid = &layout;
        made.content = &content;
        // The order here fixes the indices used by the tests: equippedViews[0] is the weapon, [1]
        // the armour and [2] the helmet.
        for (auto slot : {Units::WearableSlot::Weapon, Units::WearableSlot::Armor, Units::WearableSlot::Helmet}) {
            auto& view = ItemView("Worn" + std::to_string(static_cast<int>(slot)), {0, 0}, slot, &root);
            made.equippedViews.push_back({slot, &view});
        }
        GameObject& templateRoot = GameObject::Create("Templates");
        auto& templateView = ItemView("ItemView", {0, 0}, Units::WearableSlot::Weapon, &templateRoot);
        // The parent is switched off and not the template itself, so the template is hidden while
        // its own active flag stays on for the copies.
        templateRoot.SetActive(false);
        // A container per panel, so that each binds its own pool.
        auto own = Kestrel::Di::Container::Create();
        // The pool makes its views by instantiating the template object, for which the container
        // needs the engine's object model.
        own->SetObjectModel(engine.runtime.GetObjectModel());
        own->BindMemoryPool<EquipmentItemView::Pool>()
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(templateView.GetGameObject()))
            .AsTransient();
        made.Construct(factory, own->Resolve<EquipmentItemView::Pool>());
        // Keeps the container alive after this method returns; the destructor tears it down.
        containers.push_back(own);
        root.SetActive(true);
        made.Initialize(&canvas);
        return made;
    }
    // This body runs before the destructor of PlayerMenuFixture, so the panels' pools are torn
    // down while the world and the shared container still exist.
    ~PanelTest() override {
        for (const auto& own : containers) {
            own->Teardown();
        }
    }
    static bool Scrolls(const PlayerEquipmentPanel& panel) { return panel.scrollRect->Enabled(); }

    std::vector<std::shared_ptr<Kestrel::Di::Container>> containers;

    std::shared_ptr<Testing::RecordingFactory> factory = std::make_shared<Testing::RecordingFactory>();
};

TEST_F(PanelTest, TheGridStartsWithTheRowsThatFitAndTurnsScrollingOnAtItsIndex) {
    struct Case {
        const char* name;
        float height, cell, spacing;
        int views, scrollIndex;
    };
    // A row that fits only in part counts: four rows need 4 * 100 + 3 * 10 = 430, yet a height of
    // 400 gives 4 * 3 = 12 views, and a height of 200 gives 6 although two rows need 210. The
    // scroll index lies two rows before the end: 12 - 6 = 6 and 6 - 6 = 0. With cell and spacing
    // both zero, the division by the row height has no finite result, and the grid must start
    // empty.
    const Case cases[] = {
        {"four rows", 400, 100, 10, 12, 6},
        {"two rows", 200, 100, 10, 6, 0},
        {"no room", 0, 100, 10, 0, 0},
        {"a negative room", -300, 100, 10, 0, 0},
        {"cells of no height: an infinite count", 400, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerEquipmentPanel& panel = Panel(c.height, 3, c.cell, c.spacing);
        EXPECT_EQ(static_cast<int>(panel.ActiveViews().size()), c.views);
        EXPECT_EQ(panel.EnableScrollSlotIndex(), c.scrollIndex);
        // The bound is inclusive, because scrolling turns on with the view at the index itself.
        // For an index of 0 the loop runs once, and in the cases that start without views that
        // call must still return one.
        for (int i = 0; i <= c.scrollIndex; ++i) {
            EXPECT_FALSE(Scrolls(panel)) << "before view " << i;
            auto view = panel.GetEmptySlot();
            ASSERT_NE(view, nullptr);
            // Filling the view takes it out of the empty ones, so the next GetEmptySlot moves on
            // to another.
            view->Configure(nullptr, Units::WearableSlot::Weapon, false, false, 1, nullptr, nullptr, nullptr);
        }
        EXPECT_TRUE(Scrolls(panel)) << "on once the view at the index is handed out";
    }
}

TEST_F(PanelTest, MoreItemsThanViewsAddARowAtATime) {
    PlayerEquipmentPanel& panel = Panel(400);
    for (int i = 0; i < 13; ++i) {
        panel.GetEmptySlot()->Configure(nullptr, Units::WearableSlot::Weapon, false, false, 1, nullptr, nullptr,
                                        nullptr);
    }
    // The panel starts with 12 views. The thirteenth item adds one row of three, which makes 15
    // and leaves 15 - 13 = 2 empty.
    EXPECT_EQ(panel.ActiveViews().size(), 15u);
    EXPECT_EQ(std::count_if(panel.ActiveViews().begin(), panel.ActiveViews().end(),
                            [](const auto& view) { return view->IsEmpty(); }),
              2);
}

TEST_F(PanelTest, AGridOfNoColumnsIsRefusedNamingThePanel) {
    struct Case {
        int columns;
        bool refused;
    };
    for (const Case c : {Case{0, true}, Case{-2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.columns);
        // The panel's grid field refers by id to the layout component further down, so the column
        // count of the case is already in place when the panel is instantiated. No other field of
        // the panel is set.
        const std::string text =
            R"({"root": {"id": 1, "name": "Panel", "components": [{"type": "RectTransform"},
                {"type": "PlayerEquipmentPanel", "fields": {"grid": {"ref": 2}}},
                {"type": "GridLayoutGroup", "id": 2, "fields": {"constraint": "FixedColumnCount", "constraintCount": )" +
            std::to_string(c.columns) + "}}]}}";
        // Each case loads under a name of its own, such as "Panel/0", so no case gets the template
        // of another.
        const GameObject& loaded =
            engine.runtime.GetTemplates()
                .LoadFromText("Panel/" + std::to_string(c.columns), text, "templates/Panel.json")
                .Root();
        // The capture begins after loading, so only messages from the instantiation onwards are
        // searched.
        Kestrel::Testing::LogCapture log;
        GameObject& made = Kestrel::Engine::Instantiate(loaded);
        auto& panel = *made.GetComponent<PlayerEquipmentPanel>();
        // The searched text stops after "Panel without a closing quote, so it also matches if the
        // instance's name carries a suffix.
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Error, "PlayerEquipmentPanel \"Panel"), c.refused);
        // A refused count is stored as 0, and that includes the negative one, so later code never
        // meets -2.
        EXPECT_EQ(panel.ColumnCount(), c.refused ? 0 : 3);
        panel.Initialize(&canvas);
        // This holds for the accepted panel too: three columns alone give no views when the
        // template sets up no viewport.
        EXPECT_TRUE(panel.ActiveViews().empty());
        if (c.refused) {
            EXPECT_EQ(panel.GetEmptySlot(), nullptr) << "no rows forever";
        }
    }
}

TEST_F(PanelTest, WornItemsFillTheirSlotViewsAndTheOthersTheGrid) {
    PlayerEquipmentPanel& panel = Panel(400);
    const Entity unit = World().CreateEntity();
    const Entity wornBat = Equipment(Units::WearableSlot::Weapon);
    const Entity spareBat = Equipment(Units::WearableSlot::Weapon, {}, {}, 1);
    const Entity helmet = Equipment(Units::WearableSlot::Helmet);
    auto& owned = World().GetStash<Units::UnitEquipmentComponent>().Set(unit, {});
    // The items are added in the order in which the grid is expected to list them. With the worn
    // bat left out, the spare bat is at index 0, the helmet at 1, and index 2 stays empty.
    for (const Entity item : {wornBat, spareBat, helmet}) {
        owned.AddEquipment(item);
    }
    owned.AddEquipToSlot(wornBat, Units::WearableSlot::Weapon);

    panel.UpdatePanel(unit);
    // Both lists are held by reference, so the checks after the second UpdatePanel see the
    // refreshed views.
    const auto& grid = panel.ActiveViews();
    EXPECT_TRUE(grid[0]->IsDraggable());
    EXPECT_EQ(grid[1]->SlotType(), Units::WearableSlot::Helmet);
    EXPECT_TRUE(grid[2]->IsEmpty()) << "the worn bat is not listed";
    const auto& worn = panel.equippedViews;
    EXPECT_FALSE(worn[0].view->IsEmpty());
    EXPECT_FALSE(worn[0].view->IsDraggable()) << "a worn view is a drop target";
    EXPECT_TRUE(worn[1].view->IsEmpty());
    EXPECT_TRUE(worn[2].view->IsEmpty());

    // The spare bat competes with the worn one for the weapon slot and gives "equip". The helmet
    // slot is free, so the helmet gives "change". Clicking the worn view gives "remove".
    grid[0]->Click();
    grid[1]->Click();
    worn[0].view->Click();
    EXPECT_THAT(factory->log,
                ElementsAre("equip " + std::to_string(spareBat.index), "change " + std::to_string(helmet.index),
                            "remove " + std::to_string(wornBat.index)))
        << "an item of an occupied slot asks to equip, one of a free slot to change";

    EquipCommand(unit, spareBat, Units::RequestType::Manual).Execute();  // what a drop runs
    ASSERT_TRUE(World().GetStash<Units::EquipRequest>().Has(unit));
    EXPECT_EQ(World().GetStash<Units::EquipRequest>().Get(unit).equipment, spareBat);
    EXPECT_EQ(World().GetStash<Units::EquipRequest>().Get(unit).type, Units::RequestType::Manual);

    owned.RemoveEquipFromSlot(Units::WearableSlot::Weapon);
    // The test calls UpdatePanel again after changing the component. All three items are then
    // unworn, which fills index 2 of the grid.
    panel.UpdatePanel(unit);
    EXPECT_TRUE(worn[0].view->IsEmpty());
    EXPECT_FALSE(grid[2]->IsEmpty()) << "taken off, the bat joins the grid";
}

TEST_F(PanelTest, TheStatsShowTheAttackWithTheWeaponsDamageAndPellets) {
    struct Case {
        const char* name;
        Combat::ModificationArray modifications;
        std::string attack;
    };
    // The unit's attack of 5 is added to the weapon's damage before the pellets multiply it: (5 +
    // 10) * 3 = 45, and 5 + 8 = 13 for melee. Unlike the info window, which leaves the attack row
    // out, this panel shows the bare 5 when there is no weapon.
    const Case cases[] = {
        {"range with 3 pellets", {Range(10, 3)}, "45"},
        {"range wins over melee", {Melee(4), Range(10, 3)}, "45"},
        {"melee", {Melee(8)}, "13"},
        {"no weapon", {}, "5"},
    };
    GameObject& root = GameObject::Create("Stats");
    auto& panel = root.AddComponent<PlayerStatsPanel>();
    panel.health = &GameObject::Create("Health", &root.GetTransform()).AddComponent<Kestrel::Engine::Text>();
    panel.attack = &GameObject::Create("Attack", &root.GetTransform()).AddComponent<Kestrel::Engine::Text>();
    panel.movementSpeed = &GameObject::Create("Speed", &root.GetTransform()).AddComponent<Kestrel::Engine::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case keeps the modifications of the previous case out of the result.
        const Entity unit = World().CreateEntity();
        Units::UnitStatsComponent stats;
        stats.modifiedStats.attack = 5;
        stats.modifiedStats.health = 120;
        stats.modifiedStats.movementSpeed = 3.5f;
        World().GetStash<Units::UnitStatsComponent>().Set(unit, stats);
        // The storage maps a source entity to its modifications; here the unit itself is the key.
        World().GetStash<Combat::ModificationStorage>().Set(unit, {}).modifications[unit] = c.modifications;
        panel.UpdatePanel(unit);
        EXPECT_EQ(panel.attack->GetText(), c.attack);
        EXPECT_EQ(panel.health->GetText(), "120");
        EXPECT_EQ(panel.movementSpeed->GetText(), "3.5");
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
