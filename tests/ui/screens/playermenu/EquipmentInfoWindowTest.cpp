/*
 * Drives the equipment item view and the equipment info window with simulated touches and direct
 * calls, on the canvas and ECS world supplied by PlayerMenuFixture. The item view tests touch
 * fixed screen points and read the outcome from the fixture's shared command log, which the tests
 * with several cases clear before each case. The info window tests build one window with its rows,
 * label and bonus pool, then open it with data and read the result from the row children, the
 * analytics lines and the request components on the unit. The last test checks the data object of
 * an opening without a window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "support/LogCapture.h"
#include "ui/screens/ScreensDoubles.h"
#include "ui/screens/playermenu/EquipmentInfoWindow.h"
#include "ui/screens/playermenu/PlayerMenuFixture.h"
#include "units/equipment/UnitEquipmentComponent.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::TouchPhase;
using Kestrel::Engine::Vector2;
using testing::ElementsAre;

// --- Item views: click, drag and drop ---

// A worn weapon view (top left), a worn armour view (top right) and a draggable weapon (bottom).
struct ItemViewDragTest : Testing::PlayerMenuFixture {
    ItemViewDragTest() {
        worn = &ItemView("WornWeapon", {-500, 300}, Units::WearableSlot::Weapon);
        // The worn view is not draggable and gets a click command but no equip command. A drop on
        // it therefore has to run the equip command of the dragged view, which is the one the
        // tests look for in the log.
        worn->Configure(nullptr, Units::WearableSlot::Weapon, false, true, 1, nullptr,
                        std::make_shared<Testing::NamedCommand>(commands, "worn click"), nullptr);
        // This view is never configured; it serves only as a drop target of another kind than the
        // dragged weapon.
        ItemView("WornArmor", {500, 300}, Units::WearableSlot::Armor);
        grid = &ItemView("Item", {0, -300}, Units::WearableSlot::Weapon);
        Fill();
    }
    // Configures the grid view from scratch, so it also refills a view that a test has cleared.
    // The canvas passed here is the one the dragged image is expected to be parented to.
    void Fill(bool withClick = true) {
        grid->Configure(nullptr, Units::WearableSlot::Weapon, true, true, 2, &canvas,
                        withClick ? std::make_shared<Testing::NamedCommand>(commands, "click") : nullptr,
                        std::make_shared<Testing::NamedCommand>(commands, "equip"));
    }
    // Touches use screen points, while ItemView places views from the canvas centre. The centre is
    // at {960, 540}, so the item at {0, -300} is touched at {960, 240} and the worn weapon at
    // {-500, 300} at {460, 840}. Moving a view in the constructor means moving its point here too.
    static constexpr Vector2 GridAt{960, 240};
    static constexpr Vector2 WornAt{460, 840};
    static constexpr Vector2 ArmourAt{1460, 840};
    // Views are 150 wide and high, so each reaches 75 from its centre. This point lies above the
    // grid item, whose top edge is at 315, and between the worn weapon, which ends at x 535, and
    // the armour, which begins at x 1385.
    static constexpr Vector2 Nowhere{960, 700};

    EquipmentItemView* worn = nullptr;
    EquipmentItemView* grid = nullptr;
};

TEST_F(ItemViewDragTest, ADropOnTheWornViewOfItsKindEquipsAnyOtherDropDoesNothing) {
    struct Case {
        const char* name;
        Vector2 to;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"onto the worn weapon", WornAt, {"equip"}},
        {"onto the worn armour", ArmourAt, {}},
        {"onto nothing", Nowhere, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view and one log, so an "equip" left over from the first case would
        // otherwise show up in the next two.
        commands.clear();
        Drag(GridAt, c.to);
        EXPECT_EQ(commands, c.commands) << "a drag is no click";
        EXPECT_FALSE(grid->IsDragging());
        // The lookup by name waits for a frame, so that an image whose destruction is put off to
        // the end of the frame counts as gone.
        engine.RunFrame();
        EXPECT_EQ(GameObject::Find("Item_Dragged"), nullptr);
    }
}

TEST_F(ItemViewDragTest, TheDraggedImageFollowsThePointerOnTheGivenCanvas) {
    // Pressing alone is not expected to drag; the move that follows starts the drag and creates
    // the image. The finger id must be the same in all phases for them to count as one touch.
    Touch(3, TouchPhase::Began, GridAt);
    Touch(3, TouchPhase::Moved, {700, 500});
    ASSERT_TRUE(grid->IsDragging());
    Kestrel::Engine::Image* image = grid->DraggedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetGameObject().Name(), "Item_Dragged");
    EXPECT_EQ(image->GetTransform().Parent(), &canvas.GetTransform());
    auto* rect = image->GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
    // The expected position is the pointer's own screen point, not an offset from the canvas
    // centre as in the positions given to ItemView.
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{700, 500}));
    // Releases the touch away from both worn views, so that the test does not end in the middle of
    // a drag.
    Touch(3, TouchPhase::Ended, {700, 500});
}

TEST_F(ItemViewDragTest, AViewThatStopsShowingItsItemEndsItsDragAndItsImage) {
    struct Case {
        const char* name;
        std::function<void(EquipmentItemView&)> stop;
        // True when the view stops showing its item before the finger goes down, in which case no
        // drag may start at all. False when the running drag has to be cut off.
        bool beforeTheDrag;
    };
    const Case cases[] = {
        {"cleared before", [](EquipmentItemView& view) { view.Clear(); }, true},
        {"cleared during", [](EquipmentItemView& view) { view.Clear(); }, false},
        {"disabled during", [](EquipmentItemView& view) { view.SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // Undoes the previous case: activation reverses the disabling, and Fill restores the item
        // and commands removed by Clear. Without both, a later case could pass simply because the
        // view was still dead.
        grid->SetActive(true);
        Fill();
        if (c.beforeTheDrag) {
            c.stop(*grid);
        }
        Touch(3, TouchPhase::Began, GridAt);
        Touch(3, TouchPhase::Moved, {700, 500});
        EXPECT_EQ(grid->IsDragging(), !c.beforeTheDrag);
        if (!c.beforeTheDrag) {
            c.stop(*grid);
            EXPECT_FALSE(grid->IsDragging());
        }
        // The finger carries on to the worn weapon and lets go there, exactly where a live drag
        // would run "equip". The empty log then proves that the drag had really ended and was not
        // just hidden.
        Touch(3, TouchPhase::Moved, WornAt);
        Touch(3, TouchPhase::Ended, WornAt);
        engine.RunFrame();
        EXPECT_EQ(GameObject::Find("Item_Dragged"), nullptr);
        EXPECT_TRUE(commands.empty());
    }
}

TEST_F(ItemViewDragTest, AClickRunsTheClickCommandAndHidesTheNewMark) {
    auto& mark = MakeRect("New", grid->GetGameObject(), {0, 0}, {1, 1});
    // The fixture's constructor filled the view before this mark was assigned, so Fill has to run
    // again for the mark to be shown.
    grid->notification = &mark;
    Fill();
    EXPECT_TRUE(mark.GetGameObject().ActiveSelf());
    Tap(GridAt);
    EXPECT_THAT(commands, ElementsAre("click"));
    EXPECT_FALSE(mark.GetGameObject().ActiveSelf());
    grid->Clear();
    // The second tap lands on the same spot after Clear. The log must still hold the single
    // "click" of the first tap.
    Tap(GridAt);
    EXPECT_THAT(commands, ElementsAre("click")) << "a cleared view has no command";
    EXPECT_TRUE(grid->IsEmpty());
}

// --- The info window ---

// The window with two rows of 700 and bonus views of 220 (three fit a row).
struct InfoWindowTest : Testing::PlayerMenuFixture {
    InfoWindowTest() {
        GameObject& root = GameObject::Create("EquipmentInfoWindow", &canvasObject.GetTransform());
        root.AddComponent<Kestrel::Engine::RectTransform>();
        root.AddComponent<Kestrel::Engine::Canvas>();
        window = &root.AddComponent<EquipmentInfoWindow>();
        window->positiveBonusColor = Kestrel::Engine::Color::Green();
        window->negativeBonusColor = Kestrel::Engine::Color::Red();
        for (float y : {0.0f, -100.0f}) {
            auto& row = MakeRect("Row", root, {0, y}, {700, 80});
            auto& layout = row.GetGameObject().AddComponent<Kestrel::Engine::HorizontalLayoutGroup>();
            // Three views of 220 with two gaps of 20 take 3 * 220 + 2 * 20 = 700, exactly the
            // width of the row. A wider gap or view would leave room for two.
            layout.SetSpacing(20);
            window->contentRows.push_back({&layout, &row});
        }
        auto& label = MakeRect("Confirm", root, {0, -300}, {300, 100}).GetGameObject();
        window->confirmationEvent = &label.AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        window->equipString = Kestrel::Engine::LocalizedString("UI", "equipment_equip");
        window->unequipString = Kestrel::Engine::LocalizedString("UI", "equipment_unequip");

        GameObject& bonusTemplate = GameObject::Create("Bonus");
        bonusTemplate.AddComponent<Kestrel::Engine::RectTransform>().SetSizeDelta({220, 70});
        auto& bonus = bonusTemplate.AddComponent<EquipmentBonusView>();
        bonus.bonusValue =
            &MakeRect("Value", bonusTemplate, {0, 0}, {100, 30}).GetGameObject().AddComponent<Kestrel::Engine::Text>();
        // The template is only the source for pooled views and must not show up as a bonus itself.
        bonusTemplate.SetActive(false);
        auto& installer = root.AddComponent<EquipmentInfoWindowInstaller>();
        installer.bonusView = &bonus;
        // The pool binding has to be installed before it is resolved for Construct below, and
        // Construct has to come before the first HandleData, which needs the pool and the
        // analytics.
        installer.InstallBindings(*container);
        window->Construct(cobbleWorld, container->Resolve<EquipmentBonusView::Pool>(), analytics);
        unit = World().CreateEntity();
    }

    // Opens the window on the fixture's unit. Nothing closes it between two calls, so a second
    // Open also tests that the window drops what the first one showed.
    void Open(Entity equipment, EquipActionType action) {
        window->HandleData(std::make_shared<EquipmentInfoWindowData>(unit, equipment, action));
    }
    // "<value> +" or "<value> -" by colour, in row order.
    std::vector<std::string> Bonuses() const {
        std::vector<std::string> shown;
        for (const auto& row : window->contentRows) {
            for (int i = 0; i < row.rect->GetTransform().ChildCount(); ++i) {
                auto* view = row.rect->GetTransform().GetChild(i).GetGameObject().GetComponent<EquipmentBonusView>();
                // Children that are not bonus views or are inactive do not count as shown, so a
                // pooled view that still hangs under a row is passed over.
                if (view == nullptr || !view->GetGameObject().ActiveSelf()) {
                    continue;
                }
                // Every colour other than the positive one is reported as "-", so a view that was
                // never coloured would also read as negative.
                const bool positive = view->bonusValue->GetColor() == Kestrel::Engine::Color::Green();
                shown.push_back(view->bonusValue->GetText() + (positive ? " +" : " -"));
            }
        }
        return shown;
    }

    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    EquipmentInfoWindow* window = nullptr;
    Entity unit;
};

// Sets only the three stats these tests look at; the others keep their defaults.
Units::Stats Bonus(int health, int attack, float movementSpeed) {
    Units::Stats stats;
    stats.health = health;
    stats.attack = attack;
    stats.movementSpeed = movementSpeed;
    return stats;
}

TEST_F(InfoWindowTest, BonusesShowTheirValuesColouredBySignAndTheWeaponsAttack) {
    struct Case {
        const char* name;
        Units::Stats bonus;
        Combat::ModificationArray modifications;
        std::vector<std::string> shown;
    };
    // The attack row adds the bonus to the weapon's damage and multiplies by the pellets: (2 + 10)
    // * 3 = 36, or 2 + 10 = 12 without buckshot. Melee gives 2 + 8 = 10. The ranged weapon is used
    // even when the melee one is listed first. A stat of zero gets no row, and an attack bonus
    // without a weapon gets none either.
    const Case cases[] = {
        {"whole", Bonus(2, 0, 0), {}, {"2 +"}},
        {"one decimal", Bonus(0, 0, 0.5f), {}, {"0.5 +"}},
        {"negative", Bonus(-3, 0, 0), {}, {"-3 -"}},
        {"zero", Bonus(0, 0, 0), {}, {}},
        {"range with buckshot", Bonus(0, 2, 0), {Range(10, 3)}, {"36 +"}},
        {"range without buckshot", Bonus(0, 2, 0), {Range(10, 0)}, {"12 +"}},
        {"range wins over melee", Bonus(0, 2, 0), {Melee(8), Range(10, 3)}, {"36 +"}},
        {"melee", Bonus(0, 2, 0), {Melee(8)}, {"10 +"}},
        {"no weapon: no attack row", Bonus(0, 2, 0), {}, {}},
        {"health, attack, speed in order", Bonus(4, 1, 1.5f), {Melee(2)}, {"4 +", "3 +", "1.5 +"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Equipment(Units::WearableSlot::Weapon, c.bonus, c.modifications), EquipActionType::Equip);
        EXPECT_EQ(Bonuses(), c.shown);
        // Every case opens the same window, so this count would grow from case to case if earlier
        // views were kept.
        EXPECT_EQ(window->Views().size(), c.shown.size()) << "the views of the last opening went back";
    }
}

TEST_F(InfoWindowTest, TheActionSetsTheLabelAndConfirmWritesTheRequestLeavingTheWindowOpen) {
    const Entity item = Equipment(Units::WearableSlot::Armor);
    Open(item, EquipActionType::Unequip);
    EXPECT_EQ(window->confirmationEvent->StringReference(), window->unequipString);
    window->Confirm();
    ASSERT_TRUE(World().GetStash<Units::RemoveEquipRequest>().Has(unit));
    EXPECT_EQ(World().GetStash<Units::RemoveEquipRequest>().Get(unit).equipment, item);
    // This has to be checked before the second opening, whose Confirm writes an EquipRequest to
    // the same unit.
    EXPECT_FALSE(World().GetStash<Units::EquipRequest>().Has(unit));

    Open(item, EquipActionType::Equip);
    EXPECT_EQ(window->confirmationEvent->StringReference(), window->equipString);
    window->Confirm();
    ASSERT_TRUE(World().GetStash<Units::EquipRequest>().Has(unit));
    const Units::EquipRequest& request = World().GetStash<Units::EquipRequest>().Get(unit);
    EXPECT_EQ(request.equipment, item);
    EXPECT_EQ(request.type, Units::RequestType::Manual);
    EXPECT_FALSE(request.isRestored);
    // Two openings give two equal lines, and neither Confirm may add one. The trigger appears in
    // the line as its number.
    const std::string opened =
        "open EquipmentInfoWindow " + std::to_string(static_cast<int>(Kestrel::Ui::WindowTrigger::OpenButton));
    EXPECT_THAT(analytics->lines, ElementsAre(opened, opened)) << "confirming closes nothing";
}

TEST_F(InfoWindowTest, AnActionOutsideTheVocabularyIsAnArgumentOutOfRangeError) {
    // The cast makes a value that names no action. Both opening with it and confirming afterwards
    // must throw, and no equip request may be left on the unit.
    const auto bad = static_cast<EquipActionType>(7);
    EXPECT_THROW(Open(Equipment(Units::WearableSlot::Weapon), bad), Kestrel::ArgumentOutOfRangeException);
    EXPECT_THROW(window->Confirm(), Kestrel::ArgumentOutOfRangeException);
    EXPECT_FALSE(World().GetStash<Units::EquipRequest>().Has(unit));
}

TEST_F(InfoWindowTest, ABonusWithNoRowLeftIsLoggedAndLeftUnplaced) {
    window->contentRows.pop_back();
    // One view of 220 fits into 300, but two need 220 + 20 + 220 = 460. With the second row
    // removed above, the speed bonus has nowhere to go.
    window->contentRows.front().rect->SetSizeDelta({300, 80});  // room for one view
    Kestrel::Testing::LogCapture log;
    Open(Equipment(Units::WearableSlot::Helmet, Bonus(1, 0, 2)), EquipActionType::Equip);
    EXPECT_THAT(Bonuses(), ElementsAre("1 +"));
    // Both bonuses count as views of the window, although only the health one sits in a row; the
    // attack of zero has none. The logged text says that more rows have to be set up for the
    // stats.
    EXPECT_EQ(window->Views().size(), 2u);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Нужно настроить больше строк для статов"));
}

TEST(EquipmentInfoWindowDataTest, IsARecordOfItsThreeValues) {
    const Entity unit{3, 1, 1};
    const Entity item{7, 2, 1};
    const EquipmentInfoWindowData data(unit, item, EquipActionType::Unequip);
    // An entity prints the first two of its three numbers, so {7, 2, 1} becomes Entity(7:2), and
    // the action prints by name.
    EXPECT_EQ(data.ToString(), "Data { unit = Entity(3:1), equipment = Entity(7:2), action = Unequip }");
    // Equality goes by the three values: a separately built object is equal, and a different
    // action alone makes it unequal.
    EXPECT_EQ(data, EquipmentInfoWindowData(unit, item, EquipActionType::Unequip));
    EXPECT_FALSE(data == EquipmentInfoWindowData(unit, item, EquipActionType::Equip));
    EXPECT_EQ(std::get<2>(data.Deconstruct()), EquipActionType::Unequip);
}

}  // namespace
}  // namespace Cobbleton::Ui
