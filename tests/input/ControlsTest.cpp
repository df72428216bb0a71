/*
 * Feeds keys, a stick and touches to the test engine's input system and watches what comes out of
 * the controls map, the pointer manager and the installed input framework. A map built by hand is
 * switched on through Enable or through the Initialize of a pointer manager. The last test binds
 * what the installer needs in a container, starts it and checks that raw touches arrive as a tap
 * and pinches.
 */
#include "input/controls/ControlsMap.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/CameraInterfaces.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "input/controls/InputSettings.h"
#include "input/controls/InputSystemInstaller.h"
#include "input/gestures/PointerInputManager.h"
#include "input/handlers/GestureHandlers.h"
#include "input/tapping/SceneTapping.h"
#include "platform/di/Container.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"

namespace Kestrel::Input {
namespace {

using Engine::TouchPhase;
using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::SizeIs;

struct ControlsTest : ::testing::Test {
    Kestrel::Testing::EngineHarness engine;
    Engine::InputSystem& input = engine.runtime.GetInput();
};

TEST_F(ControlsTest, TheMapHasItsActionsAndSchemes) {
    ControlsMap map;
    EXPECT_EQ(map.Pointer().Touch().Name(), "Touch");
    EXPECT_EQ(map.JoystickMovement().Movement().Type(), Engine::InputActionType::PassThrough);
    EXPECT_EQ(map.GamepadScheme().bindingGroup, "Gamepad");
    EXPECT_EQ(map.TouchscreenScheme().name, "Touchscreen");
    EXPECT_THAT(map.Actions(), SizeIs(8));
}

TEST_F(ControlsTest, FiveFingersReachThePointerEventsAndASixthDoesNot) {
    auto map = std::make_shared<ControlsMap>();
    PointerInputManager manager(map);
    std::vector<int> pressed;
    std::vector<PointerInput> inputs;
    manager.Pressed().Add([&](PointerInput p, double) {
        pressed.push_back(p.pointerId);
        inputs.push_back(p);
    });
    manager.Initialize();
    // The sixth finger goes down while five are still held. The limit counts fingers, not ids: the
    // dispatch tests get a touch with id 12 through as the first finger.
    for (int id = 1; id <= 6; ++id) {
        input.TouchChanged(id, TouchPhase::Began, {1920, 1080});
    }
    EXPECT_THAT(pressed, ElementsAre(1, 2, 3, 4, 5));
    // "ScreenNormalization": the top right corner is (1, 1).
    EXPECT_EQ(inputs.at(0).normalizedPosition, (Vector2{1, 1}));
    EXPECT_EQ(inputs.at(0).rawPosition, (Vector2{1920, 1080}));
    manager.Dispose();
}

TEST_F(ControlsTest, KeysAndTheStickMoveTheJoystickMovementAction) {
    ControlsMap map;
    map.Enable();
    input.KeyChanged("w", true);
    EXPECT_EQ(map.JoystickMovement().Movement().ReadValue<Vector2>(), (Vector2{0, 1}));
    // The key and the stick drive the same action; releasing the key first makes sure that the
    // value read next comes from the stick alone.
    input.KeyChanged("w", false);
    input.StickMoved("left", {1, 0});
    EXPECT_EQ(map.JoystickMovement().Movement().ReadValue<Vector2>(), (Vector2{1, 0}));
}

TEST_F(ControlsTest, CallbackReceiversAreAddedOnceAndReplacedBySetCallbacks) {
    struct Receiver final : IJoystickButtonsActions {
        void OnWest(InputActionCallbackContext&) override { ++calls; }
        void OnSouth(InputActionCallbackContext&) override {}
        void OnNorth(InputActionCallbackContext&) override {}
        void OnEast(InputActionCallbackContext&) override {}
        int calls = 0;
    } first, second;
    // Declared after the receivers, so the map is destroyed before the objects it holds pointers
    // to.
    ControlsMap map;
    map.Enable();
    map.JoystickButtons().AddCallbacks(&first);
    // Adding the same receiver twice must not double its calls: one press and release gives 3
    // calls, where two entries would give 6.
    map.JoystickButtons().AddCallbacks(&first);
    input.KeyChanged("m", true);
    input.KeyChanged("m", false);
    EXPECT_EQ(first.calls, 3);  // started, performed, canceled: once each
    map.JoystickButtons().SetCallbacks(&second);
    input.KeyChanged("m", true);
    EXPECT_EQ(first.calls, 3);
    // Only a press this time, so started and performed arrive and canceled does not.
    EXPECT_EQ(second.calls, 2);
}

// The installer's sub-container behind a container that has what it reaches for.
class FixedCamera final : public IWorldCamera, public ICameraUtility {
public:
    float PixelWidth() const override { return 1920; }
    float PixelHeight() const override { return 1080; }
    Engine::Vector3 Position() const override { return {}; }
    Engine::Vector3 Velocity() const override { return {}; }
    std::int32_t CullingMask() const override { return -1; }
    Engine::Vector3 Forward() const override { return {0, 0, 1}; }
    Engine::Vector3 Up() const override { return {0, 1, 0}; }
    // The conversions return the point unchanged, so viewport, screen and world coordinates
    // coincide, and a touch at (500, 500) casts its ray from there straight along +z.
    Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 p) const override { return p; }
    Engine::Vector3 WorldToScreenPoint(Engine::Vector3 p) const override { return p; }
    Engine::Vector3 WorldToViewportPoint(Engine::Vector3 p) const override { return p; }
    Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 p) const override { return p; }
    Engine::Ray ScreenPointToRay(Engine::Vector3 p) const override { return {p, {0, 0, 1}}; }
    bool IsBoundsVisible(const Engine::Bounds&, Engine::Vector3) const override { return true; }
    bool IsWorldPointOnScreenBounds(Engine::Vector3, float) const override { return true; }
    bool IsScreenPointOnScreenBounds(Engine::Vector2, float) const override { return true; }
};

TEST_F(ControlsTest, TheInstalledFrameworkTurnsTouchesIntoGesturesInDispatchOrder) {
    auto container = Di::Container::Create();
    auto camera = std::make_shared<FixedCamera>();
    // Bound before the install because the framework reaches for these in the outer container. The
    // component's shared_from_this gives a pointer to a base type, hence the cast back to the type
    // it was just created with.
    container->Bind<AppLifecycleDispatcher>()
        .FromInstance(
            std::static_pointer_cast<AppLifecycleDispatcher>(Engine::GameObject::Create("Lifecycle")
                                                                 .AddComponent<AppLifecycleDispatcher>()
                                                                 .shared_from_this()))
        .AsSingle();
    container->Bind<IWorldCamera>().FromInstance(camera).AsSingle();
    container->Bind<ICameraUtility>().FromInstance(camera).AsSingle();
    auto settings = std::make_shared<KestrelInputSettings>();
    settings->raycastSettings.raycastType = SceneRaycastType::ThreeDimensions;
    container->Install<InputSystemInstaller>(settings);
    container->Start(&engine.frames.loop);

    std::vector<std::string> journal;
    container->Resolve<TapGestureHandler>()->OnTap().Add([&](const TapInput&) { journal.push_back("tap"); });
    container->Resolve<PinchGestureHandler>()->OnPinch().Add(
        [&](const PinchInput&) { journal.push_back("pinch"); });
    container->Resolve<DragGestureHandler>()->OnDrag().Add(
        [&](const DragInput&) { journal.push_back("drag"); });
    ASSERT_NE(container->Resolve<ISceneTappingController>(), nullptr);

    // Down and up at the same place with one frame between them: short and still enough for a tap.
    input.TouchChanged(1, TouchPhase::Began, {500, 500});
    engine.RunFrame();
    input.TouchChanged(1, TouchPhase::Ended, {500, 500});
    engine.RunFrame();
    input.TouchChanged(2, TouchPhase::Began, {500, 500});
    // The fingers are 200 px apart. The first move widens that to 400 and the second to 600, one
    // pinch event each. No drag is recorded, since the pinch handler is asked before the drag
    // handler and keeps both fingers.
    input.TouchChanged(3, TouchPhase::Began, {700, 500});
    engine.RunFrames(20);
    input.TouchChanged(3, TouchPhase::Moved, {900, 500});
    input.TouchChanged(2, TouchPhase::Moved, {300, 500});
    EXPECT_THAT(journal, ElementsAre("tap", "pinch", "pinch"));
    // Torn down while the journal that the listeners write to is still alive; as the later local
    // it is destroyed before the container.
    container->Teardown();
}

}  // namespace
}  // namespace Kestrel::Input
