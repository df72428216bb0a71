/*
 * Checks how input actions read from JSON are found, bound to devices and called back when
 * controls change. Helper functions assemble the JSON text, and the fixture registers a custom
 * composite and processor before parsing it into an asset. Tests enable the asset or one of its
 * maps, feed key, stick, mouse and touch changes to the input system, and compare the recorded
 * callbacks with the expected phases and values. The last two tests use an engine without this
 * fixture, for parse errors and for the list of active touches.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/input/InputActions.h"
#include "platform/engine/input/InputSystem.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A pointer record of the kind the game's pointer composite produces.
struct PointerRecord {
    int pointerId = 0;
    bool isContact = false;
    Vector2 rawPosition;
    Vector2 normalizedPosition;
};

// Joins four separate controls into one PointerRecord. The integer members hold numbers that
// identify the bound parts, not the parts' values; ReadValueAs passes them to the context to get
// the current values.
struct PointerComposite final : InputBindingCompositeOf<PointerRecord> {
    int pointerId = 0;
    int isContact = 0;
    int rawPosition = 0;
    int normalizedPosition = 0;
    // These names must match the "name" of the part bindings in the JSON. A part name the
    // composite does not declare is an error when the asset is parsed.
    static void DeclareParts(InputCompositeParts<PointerComposite>& parts) {
        parts.Add("pointerId", &PointerComposite::pointerId)
            .Add("isContact", &PointerComposite::isContact)
            .Add("rawPosition", &PointerComposite::rawPosition)
            .Add("normalizedPosition", &PointerComposite::normalizedPosition);
    }
    PointerRecord ReadValueAs(const InputBindingCompositeContext& context) override {
        return {context.ReadValue<int>(pointerId), context.ReadValueAsButton(isContact),
                context.ReadValue<Vector2>(rawPosition), context.ReadValue<Vector2>(normalizedPosition)};
    }
};

// Turns a pixel position into a fraction of the screen. On the 1920 by 1080 screen the tests
// expect, (960, 540) becomes (0.5, 0.5) and the far corner (1920, 1080) becomes (1, 1).
struct ScreenNormalization final : InputProcessorOf<Vector2> {
    Vector2 ProcessValue(Vector2 value, const InputControl*) override {
        return {value.x / static_cast<float>(Screen::Width()),
                value.y / static_cast<float>(Screen::Height())};
    }
};

// Builds one binding as JSON by joining text. Nothing is escaped, so the arguments must not hold
// quotes or backslashes. The default groups put a binding in both control schemes.
std::string Binding(const char* action, const char* path, const char* name = "", bool composite = false,
                    bool part = false, const char* processors = "",
                    const char* groups = "Gamepad;Touchscreen") {
    return std::string(R"J({"name": ")J") + name + R"J(", "path": ")J" + path + R"J(", "action": ")J" +
           action + R"J(", "processors": ")J" + processors + R"J(", "groups": ")J" + groups +
           R"J(", "isComposite": )J" + (composite ? "true" : "false") + R"J(, "isPartOfComposite": )J" +
           (part ? "true" : "false") + "}";
}

// Writes the composite first and its four parts after it, because a part names no composite and
// belongs to the one it follows. Both positions read the same control; only the normalized one
// runs through the processor, so a record carries pixels and fractions of the same point.
std::string PointerBindings(const char* name, const std::string& prefix, const char* id,
                            const char* contact) {
    return Binding("Touch", "PointerInput", name, true) + "," +
           Binding("Touch", (prefix + id).c_str(), "pointerId", false, true) + "," +
           Binding("Touch", (prefix + contact).c_str(), "isContact", false, true) + "," +
           Binding("Touch", (prefix + "position").c_str(), "rawPosition", false, true) + "," +
           Binding("Touch", (prefix + "position").c_str(), "normalizedPosition", false, true,
                   "ScreenNormalization");
}

// Assembles the whole asset: a stick and WASD for movement, two button-map actions, and a pointer
// action fed by the mouse and five touch slots.
std::string ControlsText() {
    std::string touches;
    for (int i = 0; i < 5; ++i) {
        const std::string prefix = "<Touchscreen>/touch" + std::to_string(i) + "/";
        // Each group starts with a comma because the list is appended after the mouse's bindings.
        // For i = 0 the prefix is "<Touchscreen>/touch0/".
        touches += "," + PointerBindings(("Touch_" + std::to_string(i)).c_str(), prefix, "touchId", "press");
    }
    // The raw strings need the delimiter J: the text contains a closing parenthesis followed by a
    // quote, as in scaleVector2(x=2,y=2)", which would end a plain raw string.
    return R"J({"name": "ControlsMap", "maps": [
      {"name": "JoystickMovement", "actions": [{"name": "Movement", "type": "PassThrough", "expectedControlType": "Vector2"}],
       "bindings": [)J" +
           Binding("Movement", "<Gamepad>/leftStick") + "," + Binding("Movement", "2DVector", "WASD", true) +
           "," + Binding("Movement", "<Keyboard>/w", "up", false, true) + "," +
           Binding("Movement", "<Keyboard>/s", "down", false, true) + "," +
           Binding("Movement", "<Keyboard>/a", "left", false, true) + "," +
           Binding("Movement", "<Keyboard>/d", "right", false, true) + R"J(]},
      {"name": "JoystickButtons", "actions": [{"name": "West", "type": "Button", "expectedControlType": "Button"},
                                              {"name": "Aim", "type": "Value", "expectedControlType": "Vector2",
                                               "processors": "scaleVector2(x=2,y=2)"}],
       "bindings": [)J" +
           Binding("West", "<Gamepad>/buttonWest") + "," +
           Binding("West", "<Keyboard>/m", "", false, false, "", "Touchscreen") + "," +
           Binding("Aim", "<Gamepad>/rightStick", "", false, false, "invertVector2(invertX=false)") + R"J(]},
      {"name": "Pointer", "actions": [{"name": "Touch", "type": "PassThrough", "initialStateCheck": true}],
       "bindings": [)J" +
           PointerBindings("Mouse", "<Mouse>/", "pointerId", "leftButton") + touches + R"J(]}],
     "controlSchemes": [{"name": "Gamepad", "bindingGroup": "Gamepad",
                         "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false},
                                     {"devicePath": "<Pointer>", "isOptional": true, "isOR": false}]},
                        {"name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": []}]})J";
}

struct InputActionsTest : ::testing::Test {
    // Must stay declared before input, whose initializer reads engine.runtime; members are
    // initialized in the order of declaration.
    Kestrel::Testing::EngineHarness engine;
    std::vector<std::string> calls;
    std::shared_ptr<InputActionAsset> asset;
    InputSystem& input = engine.runtime.GetInput();

    // Registers the custom names before parsing, since FromJson rejects composites and processors
    // it does not know.
    InputActionsTest() {
        InputCompositeRegistry::Global().Register<PointerComposite>("PointerInput");
        InputProcessorRegistry::Global().Register<ScreenNormalization>("ScreenNormalization");
        asset = InputActionAsset::FromJson(ControlsText(), "input/ControlsMap.json", "ControlsMap");
    }

    // Subscribes to all three phases of an action and writes each call as text, such as
    // "West:started 1.0". The handlers append to the fixture's list and keep the phase pointer,
    // which is fine for string literals because they live as long as the program.
    void Record(InputAction& action) {
        const auto write = [this](const char* phase) {
            return [this, phase](InputActionCallbackContext& context) {
                const auto& value = *context.value;
                // Vectors print with two decimals. A float is cut to its first three characters,
                // so 1.000000 becomes "1.0". A value of another type adds no text, leaving only
                // the name and the phase.
                std::string text = value.Is<Vector2>() ? fmt(value.Read<Vector2>())
                                   : value.Is<float>() ? std::to_string(value.Read<float>()).substr(0, 3)
                                                       : "";
                calls.push_back(context.action->Name() + ":" + phase + (text.empty() ? "" : " " + text));
            };
        };
        action.StartedEvent().Add(write("started"));
        action.PerformedEvent().Add(write("performed"));
        action.CanceledEvent().Add(write("canceled"));
    }
    static std::string fmt(Vector2 v) {
        char buffer[64];
        // Adding 0.0f turns negative zero into plain zero. Without it, a resting stick whose y
        // axis is inverted would print as -0.00 and the text comparison would fail.
        std::snprintf(buffer, sizeof buffer, "(%.2f,%.2f)", v.x + 0.0f, v.y + 0.0f);
        return buffer;
    }
};

TEST_F(InputActionsTest, ActionsAndMapsAreFoundByNameOrIdAsAWalkInOrderWould) {
    // The ids and names overlap on purpose: "Jump2" is the id of Run and, in other case, the name
    // of a later action, and "Ground2" is likewise the id of Air and close to the name of the last
    // map.
    const auto withIds = InputActionAsset::FromJson(
        R"({"maps": [{"name": "Ground", "id": "m-1",
                      "actions": [{"name": "Jump", "id": "a-1"}, {"name": "Run", "id": "Jump2"},
                                  {"name": "JUMP2", "id": "a-3"}],
                      "bindings": [{"path": "<Keyboard>/space", "action": "a-1"}]},
                     {"name": "Air", "id": "Ground2", "actions": [{"name": "Glide"}]},
                     {"name": "ground2", "actions": [{"name": "Dive"}]}]})",
        "input/Ids.json", "Ids");
    // Ids must match exactly, names match in any case, and the first hit in file order wins.
    // "Ground2/Glide" finds Air by its id, whereas "GROUND2/Dive" does not match that id and goes
    // on to the map named ground2. A null name means that nothing may be found.
    const std::pair<const char*, const char*> actions[] = {
        {"Ground/jump", "Jump"},    {"Ground/a-1", "Jump"},   {"m-1/Run", "Run"},
        {"Ground/Jump2", "Run"},  // the id of the earlier action wins over the name of a later one
        {"Ground/jump2", "JUMP2"},  {"Ground/A-1", nullptr},  // ids are exact
        {"Ground2/Glide", "Glide"}, {"GROUND2/Dive", "Dive"}, {"Air/Dive", nullptr}};
    for (const auto& [path, name] : actions) {
        const InputAction* found = withIds->FindAction(path);
        if (name == nullptr) {
            EXPECT_EQ(found, nullptr) << path;
        } else {
            // Stops the test here on a null result, since the next line dereferences it.
            ASSERT_NE(found, nullptr) << path;
            EXPECT_EQ(found->Name(), name) << path;
        }
    }
    // The binding names its action as "a-1" and must still be counted under Jump.
    EXPECT_EQ(withIds->FindAction("Jump")->Bindings().size(), 1u) << "a binding may name its action by id";
}

TEST_F(InputActionsTest, MapsActionsAndSchemesAreFoundByName) {
    EXPECT_EQ(asset->Name(), "ControlsMap");
    EXPECT_EQ(asset->FindAction("JoystickButtons/West", true)->Name(), "West");
    EXPECT_EQ(asset->FindAction("movement")->ActionMap().Name(), "JoystickMovement") << "names ignore case";
    try {
        // With true as second argument a missing map throws instead of giving null, and the
        // message must name what was searched for.
        asset->FindActionMap("ScreenTouch", true);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_THAT(error.what(), HasSubstr("ScreenTouch"));
    }
    EXPECT_EQ(asset->FindControlSchemeIndex("Touchscreen"), 1);
    const auto& gamepad = asset->ControlSchemes()[0];
    // The scheme accepts a gamepad alone because its pointer entry is optional. A mouse alone
    // leaves the required gamepad unmet.
    EXPECT_TRUE(gamepad.SupportsDevices({&input.GetGamepad()}));
    EXPECT_FALSE(gamepad.SupportsDevices({&input.GetMouse()}))
        << "the gamepad is required, the pointer optional";
    InputAction* found = nullptr;
    // Only the path of the mask is set, so only the path is compared. The key's binding comes
    // after buttonWest, hence an index above zero, and the action that owns it is returned through
    // found.
    InputBinding mask;
    mask.path = "<Keyboard>/m";
    EXPECT_GT(asset->FindBinding(mask, found), 0);
    EXPECT_EQ(found->Name(), "West");
}

TEST_F(InputActionsTest, AButtonStartsAndPerformsWhenPressedAndCancelsWhenReleased) {
    auto& west = *asset->FindAction("West");
    Record(west);
    asset->Enable();
    double stamp = -1;
    west.PerformedEvent().Add([&](InputActionCallbackContext& context) { stamp = context.time; });
    // Moves the clock before the press, so the callback's time can be told from the start value of
    // -1 and from zero.
    engine.frames.clock->Advance(2.5);
    input.KeyChanged("m", true);
    // Checked before the release and without running a frame: the change is handled inside
    // KeyChanged itself.
    EXPECT_TRUE(west.WasPressedThisFrame());
    input.KeyChanged("m", false);
    EXPECT_THAT(calls, ElementsAre("West:started 1.0", "West:performed 1.0", "West:canceled 0.0"));
    EXPECT_NEAR(stamp, 2.5, 1e-9) << "real seconds since start-up";
}

TEST_F(InputActionsTest, ACompositeOfKeysAndAStickDriveAVectorAction) {
    auto& movement = *asset->FindAction("Movement");
    Record(movement);
    asset->Enable();
    // Follows the keys one change at a time: w gives (0, 1), w and d together give (1, 1) scaled
    // to length one, about (0.71, 0.71), then d alone gives (1, 0), and no key gives zero. The
    // stick afterwards drives the same action through its own binding.
    input.KeyChanged("w", true);
    input.KeyChanged("d", true);
    input.KeyChanged("w", false);
    input.KeyChanged("d", false);
    input.StickMoved("left", {0.5f, -0.5f});
    EXPECT_THAT(calls, ElementsAre("Movement:performed (0.00,1.00)", "Movement:performed (0.71,0.71)",
                                   "Movement:performed (1.00,0.00)", "Movement:performed (0.00,0.00)",
                                   "Movement:performed (0.50,-0.50)"))
        << "a pass-through action performs at every change, without started or canceled";
}

TEST_F(InputActionsTest, AValueActionStartsOnceActuatedAndCancelsAtRestWithItsProcessors) {
    auto& aim = *asset->FindAction("Aim");
    Record(aim);
    asset->Enable();
    // The binding's processor runs first and negates only y, then the action's processor doubles
    // both axes: (0.25, 0.5) becomes (0.25, -0.5) and then (0.5, -1). The first move both starts
    // and performs, the second only performs, and the return to zero cancels.
    input.StickMoved("right", {0.25f, 0.5f});
    input.StickMoved("right", {0.5f, 0.5f});
    input.StickMoved("right", {0, 0});
    EXPECT_THAT(calls, ElementsAre("Aim:started (0.50,-1.00)", "Aim:performed (0.50,-1.00)",
                                   "Aim:performed (1.00,-1.00)", "Aim:canceled (0.00,0.00)"));
}

TEST_F(InputActionsTest, TouchesAndTheMouseBecomePointerRecordsThroughTheComposite) {
    auto& touch = *asset->FindAction("Pointer/Touch");
    std::vector<PointerRecord> records;
    std::vector<bool> fromMouse;
    touch.PerformedEvent().Add([&](InputActionCallbackContext& context) {
        records.push_back(context.ReadValue<PointerRecord>());
        // The control is tested for null before its device is asked for, so a call without a
        // control counts as not from the mouse.
        fromMouse.push_back(context.control != nullptr && context.control->Device().IsA("Mouse"));
    });
    asset->FindActionMap("Pointer")->Enable();
    input.TouchChanged(7, TouchPhase::Began, {960, 540});
    // A new touch changes several parts of the composite at once, id, contact and position, yet
    // they must arrive as a single complete record.
    ASSERT_EQ(records.size(), 1u) << "one event, one call";
    EXPECT_EQ(records[0].pointerId, 7);
    EXPECT_TRUE(records[0].isContact);
    EXPECT_EQ(records[0].rawPosition, (Vector2{960, 540}));
    EXPECT_EQ(records[0].normalizedPosition, (Vector2{0.5f, 0.5f}));
    // Moving and pressing may each add records, so the checks look at the last one. The mouse
    // reports -1 as its pointer id.
    input.MouseMoved({1920, 1080});
    input.MouseButton(true);
    EXPECT_EQ(records.back().pointerId, -1);
    EXPECT_EQ(records.back().normalizedPosition, (Vector2{1, 1})) << "the top right corner is (1, 1)";
    EXPECT_TRUE(fromMouse.back());
    EXPECT_FALSE(fromMouse.front());
    // Lifting the finger still produces a record, now without contact, which is how a listener
    // learns of the end of a touch.
    input.TouchChanged(7, TouchPhase::Ended, {960, 540});
    EXPECT_FALSE(records.back().isContact);

    engine.RunFrame();  // the lifted finger's slot is free from the next frame
    records.clear();
    // Six fingers with ids 20 to 25 meet five bound slots. The first five fill slots 0 to 4, so
    // the last record has id 24 and the finger with id 25 causes no call.
    for (int finger = 0; finger < 6; ++finger) {
        input.TouchChanged(20 + finger, TouchPhase::Began, {10, 10});
    }
    ASSERT_EQ(records.size(), 5u) << "only touch slots 0 to 4 are bound";
    EXPECT_EQ(records.back().pointerId, 24);
}

TEST_F(InputActionsTest, TheBindingMaskAndTheDevicesNarrowWhatIsBound) {
    auto& west = *asset->FindAction("West");
    Record(west);
    // Leaves only bindings in the Gamepad group active. West's button binding is in both groups
    // and stays, while its key binding is not and drops out.
    asset->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    asset->Enable();
    input.KeyChanged("m", true);
    EXPECT_TRUE(calls.empty()) << "the key is only in the Touchscreen group";
    // Lets the key go again, so that the later press of the same key is a real change.
    input.KeyChanged("m", false);
    input.KeyChanged("buttonWest", true);
    // One press gives two calls, started and performed.
    EXPECT_EQ(calls.size(), 2u);
    input.KeyChanged("buttonWest", false);
    // Lifts the mask first, so that the device list is the only limit left. With the keyboard as
    // sole device the result is the reverse: the gamepad's button is ignored and the key works.
    asset->SetBindingMask(std::nullopt);
    asset->SetDevices(std::vector<InputDevice*>{&input.GetKeyboard()});
    calls.clear();
    input.KeyChanged("buttonWest", true);
    EXPECT_TRUE(calls.empty());
    input.KeyChanged("m", true);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(InputActionsTest, EnablingWithAControlAlreadyActuatedChecksTheInitialState) {
    // The touch begins before the map is enabled, so no action is listening yet.
    input.TouchChanged(3, TouchPhase::Began, {100, 200});
    std::vector<PointerRecord> records;
    asset->FindAction("Touch")->PerformedEvent().Add(
        [&](InputActionCallbackContext& context) { records.push_back(context.ReadValue<PointerRecord>()); });
    // The action is declared with initialStateCheck, so enabling must report the finger already
    // down. No further input and no frame lies between this call and the check.
    asset->FindActionMap("Pointer")->Enable();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pointerId, 3);
}

TEST_F(InputActionsTest, PlatformEventsOfTheScriptReachTheActions) {
    auto& movement = *asset->FindAction("Movement");
    Record(movement);
    asset->Enable();
    // Goes through the platform's event queue instead of calling the input system directly. Queued
    // events reach the actions when the frame runs.
    engine.events.Enqueue(StickEvent{"left", 1, 0});
    engine.events.Enqueue(KeyEvent{"m", true});
    engine.RunFrame();
    EXPECT_THAT(calls, ElementsAre("Movement:performed (1.00,0.00)"));
    // West has no recorder, so its state is asked directly; the list above holds only the
    // movement.
    EXPECT_TRUE(asset->FindAction("West")->IsPressed());
}

// Pairs a faulty asset with a part of the expected message. The texts are kept minimal so that one
// mistake is present in each: an unknown composite, part, action, processor, processor parameter
// or action type.
TEST(InputActionAssetTest, MistakesAreReportedWithTheSourceAndField) {
    Kestrel::Testing::EngineHarness engine;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "Spiral", "action": "A", "isComposite": true}]}]})J",
         "unknown composite \"Spiral\""},
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "2DVector", "action": "A", "isComposite": true},
             {"name": "sideways", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})J",
         "no part \"sideways\""},
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "<Mouse>/position", "action": "B"}]}]})J",
         "no action \"B\""},
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A", "processors": "wobble"}]}]})J",
         "unknown processor \"wobble\""},
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A", "processors": "scale(size=2)"}]}]})J",
         "no parameter \"size\""},
        {R"J({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})J",
         "unknown action type"},
    };
    for (const auto& [text, problem] : cases) {
        try {
            InputActionAsset::FromJson(text, "input/Bad.json");
            // Reached only if parsing did not throw. ADD_FAILURE, unlike FAIL, does not leave the
            // test, so the remaining cases still run.
            ADD_FAILURE() << text;
        } catch (const FormatException& error) {
            // The message must name the source as well as the problem, so that a mistake can be
            // traced to its file.
            EXPECT_THAT(error.what(), HasSubstr("input/Bad.json")) << text;
            EXPECT_THAT(error.what(), HasSubstr(problem)) << text;
        }
    }
}

TEST(EnhancedTouchTest, ActiveTouchesAreThoseDownAndThoseLiftedThisFrame) {
    Kestrel::Testing::EngineHarness engine;
    // Asking for touches is an error until the support has been enabled, rather than an empty
    // list.
    EXPECT_THROW(Touch::ActiveTouches(), InvalidOperationException);
    EnhancedTouchSupport::Enable();
    auto& input = engine.runtime.GetInput();
    input.TouchChanged(1, TouchPhase::Began, {10, 20});
    input.TouchChanged(2, TouchPhase::Began, {30, 40});
    input.TouchChanged(1, TouchPhase::Moved, {15, 20});
    ASSERT_EQ(Touch::ActiveTouches().size(), 2u);
    EXPECT_EQ(Touch::ActiveTouches()[0].screenPosition, (Vector2{15, 20}));
    // The delta is the movement within this frame: x went from 10 to 15, which gives (5, 0).
    EXPECT_EQ(Touch::ActiveTouches()[0].delta, (Vector2{5, 0}));
    input.TouchChanged(1, TouchPhase::Ended, {15, 20});
    EXPECT_EQ(Touch::ActiveTouches().size(), 2u) << "lifted this frame: still listed";
    // The new frame drops the lifted touch, leaving touch 2 as the first entry.
    engine.RunFrame();
    ASSERT_EQ(Touch::ActiveTouches().size(), 1u);
    EXPECT_EQ(Touch::ActiveTouches()[0].touchId, 2);
    EXPECT_EQ(Touch::ActiveTouches()[0].delta, Vector2{}) << "deltas start every frame at zero";
    // The switch is reached through static functions and not through this test's engine, so the
    // test turns it off again at its end.
    EnhancedTouchSupport::Disable();
    EXPECT_FALSE(EnhancedTouchSupport::Enabled());
}

}  // namespace
}  // namespace Kestrel::Engine
