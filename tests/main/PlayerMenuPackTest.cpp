/*
 * Plays the player menu through touches alone: the bat is picked up in the stage, taken off
 * through its info window and dragged back onto the weapon slot. Input goes in as queued events,
 * each followed by frames, and the outcome is read from the world's equipment, the console lines
 * and the windows' own views. The steps build on each other: the bat must be worn before the menu
 * opens, and it must be in the grid before it can be dragged.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "items/components/EquipmentComponents.h"
#include "items/equipment/EquipmentComponent.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/screens/playermenu/EquipmentInfoWindow.h"
#include "ui/screens/playermenu/PlayerMenuWindow.h"
#include "world/ControlledByPlayer.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// LOC_1's HUD and the player menu's layout on the 1920 x 1080 screen (y up).
constexpr Engine::Vector2 EquipmentButton{1820, 380};
// Both the view tapped to open the bat's info window and the place where the drag ends.
constexpr Engine::Vector2 WornWeapon{860, 790};
// Where the bat shows up once taken off, as the grid is empty before; the drag starts here.
constexpr Engine::Vector2 FirstGridItem{1160, 770};
constexpr Engine::Vector2 MenuClose{1660, 940};
// The info window over the menu: its confirmation button.
constexpr Engine::Vector2 InfoConfirm{960, 290};

// The bat, lying east of the start, picked up (and worn: it equips itself); then the player menu.
struct PlayerMenuPackTest : ::testing::Test {
    // Runs after the members are built, so the earlier run is written when `run` already exists,
    // but before Boot, which each test calls through BootAndTakeTheBat.
    PlayerMenuPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 600) { return run.RunUntil(done, frames); }
    // Counts the console lines that begin with the prefix. The console puts "Log: " before the
    // game's own "[LOG]", so a prefix has to include both.
    long Lines(const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // The id of what the slot holds, or "" when it is empty or its entity has no state component.
    // Call it only while a player exists, since the equipment is looked up on that entity.
    std::string Worn(Units::WearableSlot slot) {
        const auto& equipment = World().GetStash<Units::UnitEquipmentComponent>().Get(Player());
        const Entity worn = equipment.GetEquipInSlot(slot);
        const auto* state = worn.IsNull() ? nullptr : World().GetStash<Items::EquipmentStateComponent>().TryGet(worn);
        return state != nullptr ? state->id : "";
    }
    // Gives each phase a frame of its own. The fixed pointer id 5 ties Began, Moved and Ended
    // together into one gesture.
    void Touch(Engine::TouchPhase phase, Engine::Vector2 at) {
        run.engine.events.Enqueue(Engine::TouchEvent{5, phase, at.x, at.y});
        run.engine.RunFrame();
    }
    // A tap, then time for a window's animation.
    void Tap(Engine::Vector2 at) {
        Touch(Engine::TouchPhase::Began, at);
        Touch(Engine::TouchPhase::Ended, at);
        run.engine.RunFrames(30);
    }
    // Finding the object is not enough, as a closed window can still exist: it counts as shown
    // only when its object is active in the hierarchy and its canvas enabled. Otherwise the result
    // is null, which the tests use to check that a window has closed.
    template <class T>
    static T* Shown() {
        T* window = Engine::GameObject::FindObjectOfType<T>();
        if (window == nullptr || !window->GetGameObject().ActiveInHierarchy()) {
            return nullptr;
        }
        // The `template` keyword is needed because the type of `window` depends on T; without it
        // the `<` would be read as a comparison.
        auto* canvas = window->GetGameObject().template GetComponent<Engine::Canvas>();
        return canvas != nullptr && canvas->Enabled() ? window : nullptr;
    }
    ::testing::AssertionResult BootAndTakeTheBat() {
        if (!run.Boot()) {
            return ::testing::AssertionFailure() << ::testing::PrintToString(run.console.Lines());
        }
        run.engine.events.Enqueue(Engine::StickEvent{"left", 1, 0.3f});
        // The log line is the signal that the bat is on, so the walk lasts as long as it takes, up
        // to 600 frames.
        const bool worn = RunUntil([&] { return Lines("Log: [LOG] Надета экипировка: EQUIP_BAT") > 0; });
        // Released before the result is looked at, so the player stops walking in either case.
        run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
        if (!worn) {
            return ::testing::AssertionFailure() << "no bat: " << ::testing::PrintToString(run.console.Lines());
        }
        // Its new-equipment window, then the opening quest's show-me, which holds the input a while.
        for (int frame = 0; frame < 1200; ++frame) {
            // Tried in every frame, because the window may come up in any of them. The loop runs
            // its full length instead of ending at the first dismissal, so that the show-me is
            // over too before the first tap.
            Testing::DismissNewEquipment();
            run.engine.RunFrame();
        }
        return ::testing::AssertionSuccess();
    }

    // Must stay above `run`, which takes its path: members are built in this order and destroyed
    // in reverse, so the folder is still there while `run` shuts down.
    Engine::Testing::TempFolder data;
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(PlayerMenuPackTest, TheMenuTakesTheBatOffThroughItsInfoWindowAndADragPutsItBackOn) {
    ASSERT_TRUE(BootAndTakeTheBat());
    ASSERT_EQ(Worn(Units::WearableSlot::Weapon), "EQUIP_BAT");

    Tap(EquipmentButton);
    auto* menu = Shown<Ui::PlayerMenuWindow>();
    ASSERT_NE(menu, nullptr) << ::testing::PrintToString(run.console.Lines());
    ASSERT_NE(menu->PreviewCamera(), nullptr);
    EXPECT_TRUE(menu->PreviewCamera()->Enabled()) << "the preview renders while the menu is open";
    auto* render = menu->characterRender.Get();
    ASSERT_NE(render, nullptr);
    auto texture = std::dynamic_pointer_cast<Engine::RenderTexture>(render->GetTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_EQ(texture->Depth(), 0);
    // The camera draws into the same texture object the menu's image displays; with two separate
    // ones the picture would not be the preview.
    EXPECT_EQ(menu->PreviewCamera()->TargetTexture(), texture);

    Ui::PlayerEquipmentPanel& panel = *menu->playerEquipmentPanel;
    EXPECT_EQ(panel.ActiveViews().size(), 12u) << "four rows of three";
    // all_of is also true for an empty list, so this says something only together with the count
    // of 12 above.
    EXPECT_TRUE(std::all_of(panel.ActiveViews().begin(), panel.ActiveViews().end(),
                            [](const auto& view) { return view->IsEmpty(); }))
        << "the worn bat and helmet are not in the grid";
    // Index 0 is the weapon's view: it empties when the bat comes off and fills again after the
    // drag.
    EXPECT_FALSE(panel.equippedViews[0].view->IsEmpty());
    EXPECT_FALSE(panel.equippedViews[2].view->IsEmpty());

    // The worn bat: its info window offers to take it off; confirming closes it.
    Tap(WornWeapon);
    auto* info = Shown<Ui::EquipmentInfoWindow>();
    ASSERT_NE(info, nullptr) << ::testing::PrintToString(run.console.Lines());
    ASSERT_NE(info->GetData(), nullptr);
    EXPECT_EQ(info->GetData()->action, Ui::EquipActionType::Unequip);
    // Copied out now, before the confirmation closes the window that holds the data.
    const Entity bat = info->GetData()->equipment;
    EXPECT_FALSE(World().GetStash<Items::IsNewEquipmentFlag>().Has(bat)) << "looked at, the bat is no longer new";
    Tap(InfoConfirm);
    // The result is not used: the wait only allows up to 60 frames for the change, and the
    // comparison after it reports what the slot really holds.
    RunUntil([&] { return Worn(Units::WearableSlot::Weapon).empty(); }, 60);
    EXPECT_EQ(Worn(Units::WearableSlot::Weapon), "");
    EXPECT_EQ(Shown<Ui::EquipmentInfoWindow>(), nullptr);
    EXPECT_TRUE(panel.equippedViews[0].view->IsEmpty());
    // An assertion that ends the test, since the drag below has nothing to pick up when the first
    // cell is empty.
    ASSERT_FALSE(panel.ActiveViews().front()->IsEmpty()) << "the bat is listed";
    EXPECT_TRUE(panel.ActiveViews().front()->IsDraggable());

    // A drag from the grid onto the worn weapon view puts it back on.
    Touch(Engine::TouchPhase::Began, FirstGridItem);
    // Moves in ten even steps, one frame each, from (1160, 770) to (860, 790): 30 to the left and
    // 2 up at a time, so step 1 is at (1130, 772) and step 10 on the weapon view.
    for (int step = 1; step <= 10; ++step) {
        const float t = step / 10.0f;
        Touch(Engine::TouchPhase::Moved, {FirstGridItem.x + (WornWeapon.x - FirstGridItem.x) * t,
                                          FirstGridItem.y + (WornWeapon.y - FirstGridItem.y) * t});
    }
    // Looked for while the finger is still down: the dragged object is named after its grid view
    // with "_Dragged" added.
    EXPECT_NE(Engine::GameObject::Find(panel.ActiveViews().front()->GetGameObject().Name() + "_Dragged"), nullptr);
    Touch(Engine::TouchPhase::Ended, WornWeapon);
    RunUntil([&] { return Worn(Units::WearableSlot::Weapon) == "EQUIP_BAT"; }, 60);
    EXPECT_EQ(Worn(Units::WearableSlot::Weapon), "EQUIP_BAT");
    EXPECT_EQ(Shown<Ui::EquipmentInfoWindow>(), nullptr) << "a drop opens nothing";
    EXPECT_FALSE(panel.equippedViews[0].view->IsEmpty());
    EXPECT_TRUE(panel.ActiveViews().front()->IsEmpty());

    Tap(MenuClose);
    EXPECT_EQ(Shown<Ui::PlayerMenuWindow>(), nullptr);
    // Exactly one line, so the menu was closed by this tap and not already once before.
    EXPECT_EQ(Lines("Log: [LOG] UI: Меню экипировки закрыть"), 1);
    // `menu` is still used here although Shown no longer returns it: closing hides the window and
    // leaves its object in place.
    EXPECT_FALSE(menu->PreviewCamera()->Enabled()) << "closed, the preview renders no more";
}

}  // namespace
}  // namespace Cobbleton
