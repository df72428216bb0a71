/*
 * Checks that references written by name in scene files become live objects when a scene loads.
 * One test boots the content of the assets directory, finds the demo panel, looks at its settings,
 * page and message, then taps its button through the event queue and reads what is shown. The
 * fixture instead writes a scene with a single object into a temporary folder for each set of
 * fields, and resolves model ids against a repository it fills itself. Bad fields must fail the
 * load with a message that locates the field, and good ones must give a panel bound to the
 * repository's own models.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ContentBoot.h"
#include "app/GameDataAssets.h"
#include "app/demo/DemoPanel.h"
#include "app/demo/InputDemo.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "combat/Registration.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/ui/Selectable.h"
#include "support/EngineHarness.h"

namespace Cobbleton::App::Demo {
namespace {

using namespace Kestrel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The first root with the given name decides the result: if the path is not found under it, the
// answer is nullptr, even when a later scene has a root of the same name. An empty path means the
// root itself.
Engine::GameObject* FindObject(Engine::SceneManager& scenes, const std::string& root,
                               const std::string& path) {
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (auto* object : scenes.GetSceneAt(i).GetRootGameObjects()) {
            if (object->Name() == root) {
                if (path.empty()) {
                    return object;
                }
                auto* found = object->GetTransform().Find(path);
                return found != nullptr ? &found->GetGameObject() : nullptr;
            }
        }
    }
    return nullptr;
}

// The pack as the player boots its content: the demo scene comes up beside the boot scene.
TEST(DemoSceneTest, ThePacksDemoSceneResolvesItsReferencesAndItsButtonShowsTheLinkedPage) {
    // The levels of the pack's models carry modification kinds.
    Cobbleton::Combat::RegisterComponents();
    // The demo scene's own context, its cameras and its input.
    Engine::RegisterContextComponents();
    Cobbleton::App::Demo::RegisterInputDemoComponents();
    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{Engine::RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    auto content = std::make_shared<Content::ContentSystem>(
        engine.frames.loop, Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0},
        nullptr, nullptr);
    auto boot = BootContentAsync(content, engine.runtime, {});
    // The boot advances with the frames. The limit of 50 turns a boot that never completes into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 50 && !boot.IsCompleted(); ++i) {
        engine.RunFrame();
    }
    ASSERT_TRUE(boot.IsCompletedSuccessfully()) << Engine::DescribeException(boot.Exception());

    auto& scenes = engine.runtime.GetSceneManager();
    auto* panelObject = FindObject(scenes, "DemoCanvas", "Panel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<DemoPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->backendSettings, nullptr);
    EXPECT_TRUE(panel->backendSettings->IsOfflineMode());
    ASSERT_NE(panel->firstPage, nullptr);
    EXPECT_EQ(panel->firstPage->Id(), "DEMO_WELCOME");
    // The page's own link was bound when the models label loaded.
    ASSERT_NE(panel->firstPage->next.Get(), nullptr);
    // The two pages link to each other, so two steps lead back to the start. Pointers are
    // compared, so the link must give the same model instance and not an equal copy.
    EXPECT_EQ(panel->firstPage->next.Get()->next.Get(), panel->firstPage);
    ASSERT_NE(dynamic_cast<GreetingMessage*>(panel->message.get()), nullptr);

    // A finger on the button, through the event system.
    for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
        // Both phases use touch id 1 and the same position, and each gets a frame of its own, so
        // the press is handled before the release arrives.
        engine.events.Enqueue(Engine::TouchEvent{1, phase, 960, 240});
        engine.RunFrame();
    }
    // ElementsAre asks for exactly one line, so anything shown besides page 2 fails the test as
    // well.
    EXPECT_THAT(panel->Shown(),
                ElementsAre("demo: page 2 \"Build your carriages\": Tap Next to go on (offline)"));
}

// A model that is found by its id but has the wrong type for a page field. It separates the "not a
// DemoPageDataModel" failures from the "no data model" ones.
struct OtherDataModel final : BaseDataModel {};

// A scene of its own naming editor data of the pack's catalog and of a repository filled here.
struct DemoReferencesTest : ::testing::Test {
    DemoReferencesTest() {
        RegisterDemoContent();
        // The members are already built here, so the runtime knows the folder before this file
        // exists in it. The file has to be written before the first LoadScene.
        pack.Write("ProjectSettings.json", R"({"scenes": ["Bad"]})");
        auto page = std::make_shared<DemoPageDataModel>();
        page->SetName("DEMO_A");
        models->AddModel(page);
        auto other = std::make_shared<OtherDataModel>();
        other->SetName("OTHER");
        models->AddModel(other);
        // Settings keys are looked up in the catalog of the assets directory, while model ids come
        // from this repository, which knows only DEMO_A and OTHER.
        engine.runtime.GetAssets().SetEditorData(
            std::make_shared<EditorDataSource>(COBBLETON_ASSETS_DIR, GameDataAssets(), models));
    }

    // Rewrites the same scene file on each call. The fields are pasted in as they are, so they
    // must be a complete JSON value. One frame is enough for the operation to end, and callers
    // read its outcome straight away.
    std::shared_ptr<Engine::AsyncOperation> Load(const std::string& fields) {
        pack.Write("scenes/Bad.json",
                   R"({"objects": [{"name": "Panel", "components": [{"type": "DemoPanel", "fields": )" +
                       fields + "}]}]}");
        auto operation = engine.runtime.GetSceneManager().LoadScene("Bad");
        engine.RunFrame();
        return operation;
    }

    // Must stay declared before the engine, whose options take this path. Members are destroyed in
    // reverse, so the folder also outlives the engine that reads from it.
    Engine::Testing::TempFolder pack;
    Kestrel::Testing::EngineHarness engine{Engine::RuntimeOptions{pack.Path(), pack.Path() / "data"}};
    std::shared_ptr<ModelsRepository> models = std::make_shared<ModelsRepository>();
};

TEST_F(DemoReferencesTest, EachBadReferenceFailsTheLoadNamingTheFileTheObjectTheFieldAndTheName) {
    struct Case {
        std::string fields;
        // The path of the failing value, with a dot for a value inside a record: "message.from" is
        // the field from of the record in message.
        std::string field;
        std::string problem;
    };
    // The id "other" finds the model named OTHER and fails only on its type, so letter case is
    // ignored before the type is checked, and the message quotes the id as the scene file spells
    // it.
    const std::vector<Case> cases = {
        {R"({"backendSettings": "Settings/Nope"})", "backendSettings",
         "settings \"Settings/Nope\": the catalog has no data entry with this key"},
        {R"({"backendSettings": "Settings/NetworkClientSettings"})", "backendSettings",
         "\"Settings/NetworkClientSettings\" is a NetworkClientSettings, not a BackendApiSettings"},
        {R"({"firstPage": "DEMO_NOPE"})", "firstPage", "no data model has the id \"DEMO_NOPE\""},
        {R"({"firstPage": "other"})", "firstPage", "\"other\" is a OtherDataModel, not a DemoPageDataModel"},
        {R"({"firstPage": 3})", "firstPage", "expected a string, got a number"},
        {R"({"message": {"type": "shout"}})", "message", "Unknown message type shout"},
        {R"({"message": {"type": "countdown", "from": "ten"}})", "message.from",
         "Expected integer, found string"},
        // A model link inside a polymorphic record is bound as the file loads.
        {R"({"message": {"type": "pageTitle", "page": "DEMO_B"}})", "message.page",
         "no data model has the id \"DEMO_B\""},
        {R"({"message": {"type": "pageTitle", "page": "OTHER"}})", "message.page",
         "the data model \"OTHER\" is a OtherDataModel, not a DemoPageDataModel"},
    };
    for (const Case& c : cases) {
        Engine::Testing::LogCapture capture;
        auto operation = Load(c.fields);
        ASSERT_TRUE(operation->Failed()) << c.fields;
        const std::string message = Engine::DescribeException(operation->Error());
        EXPECT_THAT(message,
                    HasSubstr("scenes/Bad.json: object \"Panel\", component \"DemoPanel\", field \"" +
                              c.field + "\": " + c.problem));
        // A failed load must leave no half-built Panel behind in the active scene.
        EXPECT_EQ(engine.runtime.GetSceneManager().GetActiveScene().RootCount(), 0u) << c.fields;
    }

    // The good forms, models by id in any letter case.
    auto operation = Load(R"({"backendSettings": "Settings/BackendApiSettings", "firstPage": "demo_a",
                              "message": {"type": "countdown", "from": 2}})");
    ASSERT_FALSE(operation->Failed()) << Engine::DescribeException(operation->Error());
    auto* panel = FindObject(engine.runtime.GetSceneManager(), "Panel", "")->GetComponent<DemoPanel>();
    EXPECT_EQ(panel->firstPage, models->GetModel<DemoPageDataModel>("DEMO_A"));
    // Counting from 2 gives "2... 1... go": each number down to 1, then the closing word.
    EXPECT_EQ(panel->message->Text(), "2... 1... go");

    // The title is changed on the repository's model, so the message can show it only if its link
    // leads to that same model.
    models->GetModel<DemoPageDataModel>("DEMO_A")->title = "Welcome";
    ASSERT_FALSE(Load(R"({"message": {"type": "pageTitle", "page": "Demo_A"}})")->Failed());
    // Looked up again, because the earlier pointer belongs to the object of the first load and not
    // to the one just built.
    panel = FindObject(engine.runtime.GetSceneManager(), "Panel", "")->GetComponent<DemoPanel>();
    EXPECT_EQ(panel->message->Text(), "Welcome");
}

}  // namespace
}  // namespace Cobbleton::App::Demo
