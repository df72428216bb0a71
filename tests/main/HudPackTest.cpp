/*
 * Sends touches to fixed screen points of the first stage's HUD and checks the answers in the
 * console lines, the gamepad's stick and the state of scene objects. The button tests wait out the
 * opening hint first, since it holds the input, and then empty the backlog with NewLines so that
 * the lines read next belong to their own tap. The joystick and marker tests boot without that
 * wait and look at the player's position and the marker's visibility.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/input/InputDevice.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "input/handlers/GestureHandlers.h"
#include "platform/di/Container.h"
#include "ui/hud/MarkerComponents.h"
#include "ui/hud/OnScreenJoystick.h"
#include "world/ICobbleWorld.h"
#include "world/common/CommonTags.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
namespace Engine = Kestrel::Engine;

// Where LOC_1's HUD puts its elements on the 1920 x 1080 screen (y up): the joystick's area is the
// lower left 640 x 540, the buttons sit in a column on the right.
constexpr Engine::Vector2 JoystickStart{300, 250};
constexpr Engine::Vector2 ZoomButton{1820, 540};
constexpr Engine::Vector2 MapButton{1820, 700};
constexpr Engine::Vector2 InventoryButton{1820, 860};
constexpr Engine::Vector2 EquipmentButton{1820, 380};
constexpr Engine::Vector2 HomeButton{1820, 220};
constexpr Engine::Vector2 SettingsButton{1640, 980};
constexpr Engine::Vector2 BackpackCounter{960, 1010};
// The player menu's close cross.
constexpr Engine::Vector2 PlayerMenuClose{1660, 940};

struct HudPackTest : ::testing::Test {
    HudPackTest() { Testing::WriteAnEarlierRun(data); }

    // One event and one frame per call, with the same touch id throughout, so a run of calls makes
    // a single gesture: Began, some Moved or Stationary, then Ended.
    void Touch(Engine::TouchPhase phase, Engine::Vector2 at) {
        run.engine.events.Enqueue(Engine::TouchEvent{4, phase, at.x, at.y});
        run.engine.RunFrame();
    }
    // The three frames after the release give the button's answer time to reach the console before
    // NewLines is read.
    void Tap(Engine::Vector2 at) {
        Touch(Engine::TouchPhase::Began, at);
        Touch(Engine::TouchPhase::Ended, at);
        run.engine.RunFrames(3);
    }
    Engine::Vector2 Stick() {
        // The on-screen joystick drives the gamepad's left stick, so this reads what the drag
        // passes on as input, not where the knob is drawn.
        return run.engine.runtime.GetInput().GetGamepad().FindControl("leftStick")->ReadVector2();
    }
    // The opening quest's show-me holds the input while the camera flies there and back (some
    // fifteen seconds): taps wait for its end.
    ::testing::AssertionResult BootPastTheOpeningHint() {
        // Returns an AssertionResult so that a failed boot carries the console's lines into the
        // test's message.
        if (!run.Boot()) {
            return ::testing::AssertionFailure() << ::testing::PrintToString(run.console.Lines());
        }
        run.engine.RunFrames(1200);
        return ::testing::AssertionSuccess();
    }
    // Returns the lines added since the last call and moves the mark past them: with 10 seen and
    // 13 present, it gives the last three. Calling it and dropping the result clears the backlog.
    std::vector<std::string> NewLines() {
        const auto& lines = run.console.Lines();
        std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(seen), lines.end());
        seen = lines.size();
        return fresh;
    }

    // Declared before run, which takes its path and must be destroyed first.
    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    std::size_t seen = 0;
};

TEST_F(HudPackTest, ADragOnTheJoystickWalksThePlayerAndTheReleaseStopsIt) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto* stick = Engine::GameObject::FindObjectOfType<Ui::OnScreenJoystick>(true);
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->IsValid());
    Engine::Transform* player = run.PlayerTransform();
    ASSERT_NE(player, nullptr);
    const float startX = player->Position().x;
    int drags = 0;
    auto boot = run.BootContainer();
    auto handler = boot->Resolve<Kestrel::Input::DragGestureHandler>();
    handler->OnDrag().Add([&](const Kestrel::Input::DragInput&) { ++drags; });
    Touch(Engine::TouchPhase::Began, JoystickStart);
    // Held a moment first: a quick stroke is a swipe, not a drag.
    run.engine.RunFrames(15);
    // Thirty steps of 5 px, from x = 295 down to 150, so the finger ends 150 px left of its start
    // without a jump.
    for (float x = JoystickStart.x - 5; x >= JoystickStart.x - 150; x -= 5) {
        Touch(Engine::TouchPhase::Moved, {x, JoystickStart.y});
    }
    EXPECT_GT(drags, 0);
    EXPECT_TRUE(stick->IsDragging());
    // The offset of -150 over a range of 100 would be -1.5; the stick is held at the end of its
    // range, -1.
    EXPECT_NEAR(Stick().x, -1, 1e-3f) << "150 px past a range of 100";
    EXPECT_NEAR(Stick().y, 0, 1e-3f);
    // The finger stays down without moving, which must keep the stick pushed long enough for the
    // player to cover more than one unit.
    for (int frame = 0; frame < 60; ++frame) {
        Touch(Engine::TouchPhase::Stationary, {JoystickStart.x - 150, JoystickStart.y});
    }
    EXPECT_LT(player->Position().x, startX - 1) << "the drag steers the player west";

    Touch(Engine::TouchPhase::Ended, {JoystickStart.x - 150, JoystickStart.y});
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_NEAR(Stick().x, 0, 1e-6f);
    // The first 20 frames let the player come to rest; the next 20 must then leave the position
    // almost unchanged.
    run.engine.RunFrames(20);
    const float stoppedX = player->Position().x;
    run.engine.RunFrames(20);
    EXPECT_NEAR(player->Position().x, stoppedX, 0.05f) << "released, the player stands";
}

TEST_F(HudPackTest, EachHudButtonAnswersItsTap) {
    ASSERT_TRUE(BootPastTheOpeningHint());
    NewLines();
    struct Case {
        const char* name;
        Engine::Vector2 at;
        const char* line;     // the log line of the tap, if any
    };
    // The cases share one boot and each starts from the state the last one left, so their order
    // matters. The zoom button is tapped twice to go out and back, and BackpackCounter serves both
    // to open the inventory and, while it is open, as a point outside it.
    const Case cases[] = {
        {"zoom out", ZoomButton, "Log: [LOG] UI: Увеличить зум"},
        {"zoom back", ZoomButton, "Log: [LOG] UI: уменьшить зум"},
        // The inventory opens over the HUD: the next tap lands outside it and closes it.
        {"inventory", InventoryButton, "Log: [LOG] UI: Открыть инвентарь"},
        {"inventory closes", BackpackCounter, "Log: [LOG] UI: Инвентарь закрыть"},
        {"backpack", BackpackCounter, "Log: [LOG] UI: Открыть инвентарь"},
        {"backpack closes", BackpackCounter, "Log: [LOG] UI: Инвентарь закрыть"},
        {"equipment", EquipmentButton, "Log: [LOG] UI: Открыть экипировку"},
        {"player menu closes", PlayerMenuClose, "Log: [LOG] UI: Меню экипировки закрыть"},
        // The settings window has come: its router opens it (and it covers the HUD), so it comes last.
        {"settings", SettingsButton, "Log: [LOG] UI: Открыть настройки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.at);
        // Long enough for a window's opening animation: it takes taps only once open.
        run.engine.RunFrames(30);
        // Taken once per case, so the line "Открыть инвентарь" from the inventory case cannot
        // satisfy the backpack case.
        const auto lines = NewLines();
        if (c.line != nullptr) {
            EXPECT_THAT(lines, Contains(c.line)) << ::testing::PrintToString(lines);
        } else {
            // A case with a null line stands for a tap that must log no UI action at all.
            EXPECT_THAT(lines, Not(Contains(HasSubstr("UI: ")))) << ::testing::PrintToString(lines);
        }
        EXPECT_THAT(lines, Not(Contains(HasSubstr("\"PlayerMenuWindow\"")))) << "an open that fails names its window";
    }
}

TEST_F(HudPackTest, TheMapButtonOpensTheMap) {
    ASSERT_TRUE(BootPastTheOpeningHint());
    NewLines();
    Tap(MapButton);
    run.engine.RunFrames(5);
    const auto lines = NewLines();
    EXPECT_THAT(lines, Contains("Log: [LOG] UI: Открыть карту"));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("\"MapWindow\"")))) << ::testing::PrintToString(lines);
}

TEST_F(HudPackTest, TheHomeButtonRefusesUntilINH1IsRescuedThenTakesThePlayerHome) {
    ASSERT_TRUE(BootPastTheOpeningHint());
    NewLines();
    Tap(HomeButton);
    EXPECT_THAT(NewLines(), Not(Contains("Log: [LOG] UI: Переход на домашку"))) << "the home is locked";
    ASSERT_TRUE(Testing::RescueTheFirstInhabitant(run));
    run.engine.RunFrames(180);  // the condition's and the interaction's locks linger 2 s
    // Drops what the rescue and the wait logged, so the line looked for next can come only from
    // the second tap.
    NewLines();
    Tap(HomeButton);
    EXPECT_THAT(NewLines(), Contains("Log: [LOG] UI: Переход на домашку"));
}

TEST_F(HudPackTest, TheOffScreenMarkerShowsForAQueuedTargetOutOfSightAndHidesOnceItIsInView) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    Kestrel::Ecs::World& world = run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get();
    auto& views = world.Filter().With<Ui::MarkerView>().Build();
    auto& queues = world.Filter().With<Ui::MarkerTargetQueue>().Build();
    ASSERT_FALSE(views.IsEmpty());
    ASSERT_FALSE(queues.IsEmpty());
    const Kestrel::Ecs::Entity view = views.First();
    EXPECT_TRUE(world.GetStash<Ecs::Common::IsInitialized>().Has(view)) << "its show-me button is wired";
    Engine::GameObject* visual = world.GetStash<Ui::MarkerView>().Get(view).visual.Get();
    ASSERT_NE(visual, nullptr);
    EXPECT_FALSE(visual->ActiveSelf());

    // A queued target far beyond the view, where a dropped carried item would stand.
    auto& far = Engine::GameObject::Create("FarTarget");
    far.GetTransform().SetPosition({400, 0, 400});
    const Kestrel::Ecs::Entity target = world.CreateEntity();
    // The component points at the scene object, so moving that object later moves the target too.
    world.GetStash<Ui::OffScreenMarkerTarget>().Set(target, Ui::OffScreenMarkerTarget{nullptr, &far});
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(target, {});
    // Queued last, once the target has its component and its active tag, so whatever reads the
    // queue finds it complete.
    world.GetStash<Ui::MarkerTargetQueue>().Get(queues.First()).queue.push_back(target);
    run.engine.RunFrames(3);
    EXPECT_TRUE(visual->ActiveSelf()) << "off screen";

    Engine::Transform* player = run.PlayerTransform();
    ASSERT_NE(player, nullptr);
    // The target stays queued and active; only its place changes, so the marker has to hide
    // because the target came into view.
    far.GetTransform().SetPosition(player->Position());
    run.engine.RunFrames(3);
    EXPECT_FALSE(visual->ActiveSelf()) << "beside the player, in view";
}

}  // namespace
}  // namespace Cobbleton
