/*
 * Clicks a button whose listeners come from a scene file and checks which methods ran, in what
 * order and with which arguments. The fixture writes the scene text to a temporary folder, loads
 * it through the engine harness and taps by queuing touch events. The listeners call a test
 * component, which appends a line per call to a list the fixture owns and shares through a static
 * pointer. A second test gives listeners that cannot be bound and checks that the load fails with
 * a message that locates the fault.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/ui/Selectable.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes the calls files wire to it.
class Panel final : public Component {
public:
    // Static because the engine creates the component from the file, so a test has no instance to
    // hand the list to. The methods dereference it without a check, so it must be set before a
    // listener can run.
    static inline std::vector<std::string>* calls = nullptr;

    // The strings given here are what a listener's "method" is matched against. A name not
    // registered, such as "Shoe", makes the load fail.
    static void DeclareFields(FieldList<Panel>& fields) {
        fields.Method("Show", &Panel::Show)
            .Method("Hide", &Panel::Hide)
            .Method("Greet", &Panel::Greet)
            .Method("Flag", &Panel::Flag)
            .Method("Scale", &Panel::Scale)
            .Method("Point", &Panel::Point);
    }

    void Show(int page) { calls->push_back("Show " + std::to_string(page)); }
    void Hide() { calls->push_back("Hide"); }
    void Greet(const std::string& text) { calls->push_back("Greet " + text); }
    void Flag(bool on) { calls->push_back(on ? "Flag on" : "Flag off"); }
    // std::to_string(1.5f) gives "1.500000", and the first three characters are "1.5". This suits
    // factors with one digit before the point and one after.
    void Scale(float factor) { calls->push_back("Scale " + std::to_string(factor).substr(0, 3)); }
    void Point(GameObject* at) { calls->push_back("Point " + (at != nullptr ? at->Name() : "none")); }
};

// The argument is spliced in as raw JSON, so it must be the text of a whole array. Panel carries
// the id 5 so that a listener's {"ref": 5} can name it, and Tap's fixed point has to fall on the
// 200 by 100 rectangle of Play.
std::string Scene(const std::string& onClick) {
    return R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Panel", "id": 5, "components": [{"type": "Panel"}]},
     {"name": "Play", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
       {"type": "Image"},
       {"type": "Button", "fields": {"onClick": )" +
           onClick + R"(}}]}]}]})";
}

// Members are destroyed in reverse order, so the engine goes before the folder object it was
// given. The destructor body runs before either, so Panel methods must not be called during the
// engine's teardown.
struct WiredEventsTest : ::testing::Test {
    Testing::TempFolder content;
    // Optional so that its construction can wait until the constructor body has written the
    // project settings.
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::vector<std::string> calls;

    // Panel is registered before a scene that names it is loaded, and the settings are on disk
    // before the engine is given the folder.
    WiredEventsTest() {
        ComponentRegistry::Global().Register<Panel>("Panel");
        Panel::calls = &calls;
        content.Write("ProjectSettings.json", R"({"scenes": ["Menu"]})");
        engine.emplace(RuntimeOptions{content.Path(), content.Path() / "data"});
    }
    ~WiredEventsTest() override { Panel::calls = nullptr; }

    SceneManager& Scenes() { return engine->runtime.GetSceneManager(); }

    // Rewrites the same scene file on each call, so one test can load several listener lists in
    // turn. One frame is enough for the load to finish or fail, and the tests look at the result
    // straight after.
    std::shared_ptr<AsyncOperation> Load(const std::string& onClick) {
        content.Write("scenes/Menu.json", Scene(onClick));
        auto operation = Scenes().LoadScene("Menu");
        engine->RunFrame();
        return operation;
    }

    // Press and release carry the same touch id and position, and each gets a frame of its own, so
    // the engine sees them as one click in two steps.
    void Tap() {
        for (const auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
            engine->events.Enqueue(TouchEvent{1, phase, 960, 540});
            engine->RunFrame();
        }
    }

    // The reference belongs to the loaded scene, so fetch it again after another Load. The
    // exception is thrown when no root is named "Canvas".
    Button& PlayButton() {
        for (auto* root : Scenes().GetActiveScene().GetRootGameObjects()) {
            if (root->Name() == "Canvas") {
                return *root->GetTransform().Find("Play")->GetGameObject().GetComponent<Button>();
            }
        }
        throw InvalidOperationException("no button");
    }
};

TEST_F(WiredEventsTest, AClickRunsTheFilesListenersWithTheirArgumentsThenThoseAddedInCode) {
    // Covers one listener for each kind of parameter: whole number, none, string, boolean, float
    // and object reference. The reference arrives as a pointer to the object with id 5, hence
    // "Point Panel".
    auto operation = Load(R"([
        {"target": "Canvas/Panel", "component": "Panel", "method": "Show", "argument": 3},
        {"target": "Canvas/Panel", "component": "Panel", "method": "Hide"},
        {"target": "Canvas/Panel", "component": "Panel", "method": "Greet", "argument": "hi"},
        {"target": "Canvas/Panel", "component": "Panel", "method": "Flag", "argument": true},
        {"target": "Canvas/Panel", "component": "Panel", "method": "Scale", "argument": 1.5},
        {"target": "Canvas/Panel", "component": "Panel", "method": "Point", "argument": {"ref": 5}}])");
    ASSERT_TRUE(operation->IsDone());
    ASSERT_FALSE(operation->Failed()) << DescribeException(operation->Error());
    Button& button = PlayButton();
    button.OnClick().AddListener([&] { calls.push_back("code 1"); });
    button.OnClick().AddListener([&] { calls.push_back("code 2"); });

    Tap();
    EXPECT_THAT(calls, ElementsAre("Show 3", "Hide", "Greet hi", "Flag on", "Scale 1.5", "Point Panel",
                                   "code 1", "code 2"));
    // Code removes only its own listeners.
    button.OnClick().RemoveAllListeners();
    // Without this the eight entries of the first tap would stay and the second tap would bring
    // the size to 14.
    calls.clear();
    Tap();
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(WiredEventsTest, ABadListenerFailsTheLoadNamingItsObjectClassAndMethod) {
    struct Case {
        std::string listener;
        std::string problem;
    };
    // Each entry spoils one part of a listener that would otherwise bind. "Pannel" is no class at
    // all, while "Button" is a known class that the Panel object does not carry, so the two get
    // different messages.
    const std::vector<Case> cases = {
        {R"({"target": "Canvas/Panle", "component": "Panel", "method": "Show", "argument": 1})",
         "object \"Canvas/Panle\", component \"Panel\", method \"Show\": no object of the file has this "
         "path"},
        {R"({"target": "Canvas/Panel", "component": "Pannel", "method": "Show", "argument": 1})",
         "object \"Canvas/Panel\", component \"Pannel\", method \"Show\": no component class"},
        {R"({"target": "Canvas/Panel", "component": "Button", "method": "Show", "argument": 1})",
         "component \"Button\", method \"Show\": the object has no such component"},
        {R"({"target": "Canvas/Panel", "component": "Panel", "method": "Shoe", "argument": 1})",
         "method \"Shoe\": the component class registers no such method"},
        {R"({"target": "Canvas/Panel", "component": "Panel", "method": "Show"})",
         "the method needs an argument"},
        {R"({"target": "Canvas/Panel", "component": "Panel", "method": "Hide", "argument": 1})",
         "the method takes no argument"},
        {R"({"target": "Canvas/Panel", "component": "Panel", "method": "Show", "argument": "three"})",
         "field \"onClick[0].argument\": expected a whole number"},
    };
    for (const Case& c : cases) {
        Testing::LogCapture capture;
        auto operation = Load("[" + c.listener + "]");
        ASSERT_TRUE(operation->Failed()) << c.listener;
        const std::string message = DescribeException(operation->Error());
        // The message begins with the file and the object that owns the listener; the target the
        // listener names comes in the part checked next.
        EXPECT_THAT(message, HasSubstr("scenes/Menu.json: object \"Canvas/Play\", component \"Button\""));
        EXPECT_THAT(message, HasSubstr(c.problem)) << c.listener;
        // The other objects in the text are valid, yet they must not survive: a listener that
        // fails to bind undoes the whole load.
        EXPECT_EQ(Scenes().GetActiveScene().RootCount(), 0u) << "nothing of the file stays";
    }
}

}  // namespace
}  // namespace Kestrel::Engine
