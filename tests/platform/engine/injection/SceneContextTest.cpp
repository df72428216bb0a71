/*
 * Checks, with small JSON scenes and templates, how dependency containers are built, chained and
 * torn down along with scenes and objects. The fixture writes scenes to a temporary folder, starts
 * an engine on it and attaches a runner; a test then loads a scene, runs a frame and looks at the
 * result. Services bound by the installers append to one global event log, which shows the order
 * of building and teardown. Strings bound under an installer's name show which containers a lookup
 * can reach, and probes on scene objects record whether injection came before waking.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared by the services and the tests of this file. It outlives a single test, so the fixture
// clears it first and tests clear it again before the part they want to measure.
std::vector<std::string> events;

// Leaves one line in the log when its container starts it and one when the container is torn down.
// Dependencies tells the container the constructor's parameter types; the name itself comes from
// the installer's WithArguments.
class Service final : public Di::IInitializable, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::string>;
    explicit Service(std::string name) : name(std::move(name)) {}
    void Initialize() override { events.push_back("init " + name); }
    void Dispose() override { events.push_back("dispose " + name); }
    std::string name;
};

// A scene installer with editor fields: binds a Service named after it, and itself for probes.
class NamedInstaller final : public InstallerBehaviour {
public:
    static void DeclareFields(FieldList<NamedInstaller>& fields) {
        fields.Add("name", &NamedInstaller::name).Add("fail", &NamedInstaller::fail);
    }
    // Throws before the first binding, so a failing installer leaves nothing half bound in the
    // container.
    void InstallBindings(Di::Container& c) override {
        if (fail) {
            throw InvalidOperationException("installer " + name + " failed");
        }
        c.BindInterfacesAndSelfTo<Service, Di::IInitializable, Di::IDisposable>().AsSingle().WithArguments(
            name);
        // The installer's name is both the id and the value. Looking up "tile" therefore gives
        // "tile" where that container can be reached and finds nothing elsewhere, which is how the
        // tests tell containers apart.
        c.Bind<std::string>().WithId(name).FromInstance(name);
    }
    std::string name;
    bool fail = false;
};

// Notes at Awake what it was given: a service from its own scene's container and what the contexts
// above it serve.
class Probe final : public Component {
public:
    static void DeclareFields(FieldList<Probe>& fields) { fields.Add("wants", &Probe::wants); }
    // Called by injection, not by the tests. The instantiator kept here leads back to the
    // container that injected this object, and Sees starts its lookups from it.
    void Construct(std::shared_ptr<Di::Instantiator> instantiator) {
        this->instantiator = std::move(instantiator);
    }
    std::string wants;
    std::shared_ptr<Di::Instantiator> instantiator;
    bool constructedAtAwake = false;

private:
    // Takes a snapshot at the moment of waking. If injection came only after Awake, the
    // instantiator would be set later but this flag would stay false.
    void Awake() override { constructedAtAwake = instantiator != nullptr; }
};

// A "ref" points to the component with the same "id" in this text. The scene has a project context
// and a scene context, so loading it gives two containers, with "boot" below "project".
constexpr const char* BootScene = R"({"objects": [
    {"name": "Project", "components": [
        {"type": "ProjectContext", "fields": {"installers": [{"ref": 10}]}},
        {"type": "NamedInstaller", "id": 10, "fields": {"name": "project"}}]},
    {"name": "Context", "components": [
        {"type": "SceneContext", "fields": {"installers": [{"ref": 20}]}},
        {"type": "NamedInstaller", "id": 20, "fields": {"name": "boot"}}]},
    {"name": "BootProbe", "components": [{"type": "Probe"}]}]})";

// The context's object is inactive while the probe's is active. This tells building a container
// apart from waking the object that carries the context.
constexpr const char* StageScene = R"({"objects": [
    {"name": "Context", "active": false, "components": [
        {"type": "SceneContext", "fields": {"installers": [{"ref": 30}]}},
        {"type": "NamedInstaller", "id": 30, "fields": {"name": "stage"}}]},
    {"name": "StageProbe", "components": [{"type": "Probe"}]}]})";

// Gives each test its own content folder, engine and runner. The constructor's order matters:
// component types are registered and scene files written before anything is loaded, and the runner
// needs the running engine.
struct SceneContextTest : ::testing::Test {
    SceneContextTest() {
        events.clear();
        RegisterContextComponents();
        RegisterComponent<NamedInstaller>("NamedInstaller");
        RegisterComponent<Probe>("Probe");
        content.Write("scenes/Boot.json", BootScene);
        content.Write("scenes/Stage.json", StageScene);
        engine.emplace(RuntimeOptions{content.Path()});
        runner.emplace(engine->runtime);
        // Counts contexts that could not be built. The count is separate from the load operation's
        // own result, which Load checks.
        failures = runner->ContextFailed().Add([this](Scene, std::exception_ptr) { ++failed; });
    }

    // Starts the load and runs one frame, which is expected to finish it. It also expects the load
    // to succeed, so a scene whose context fails must still pass here. The default Single mode
    // replaces the scenes already loaded.
    Scene Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        auto op = engine->runtime.GetSceneManager().LoadScene(name, mode);
        engine->RunFrame();
        EXPECT_TRUE(op->IsDone() && !op->Failed()) << name;
        return op->GetScene();
    }

    // Looks up a string from the scene's container upwards. An id that is bound nowhere on the way
    // gives the fallback literal instead of an exception. The container is dereferenced at once,
    // so the scene must have one.
    std::string Resolve(const Scene& scene, const std::string& id) {
        auto found = runner->ContainerOf(scene)->TryResolve<std::string>(id);
        return found ? *found : "";
    }

    // Members are destroyed in reverse order: the subscription ends before the counter it writes
    // to, the runner before the engine it was built on, and the folder goes last.
    Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::optional<SceneContextRunner> runner;
    int failed = 0;
    EventSubscription failures;
};

TEST_F(SceneContextTest, ContainersAreBuiltBeforeTheSceneWakesAndChainedToTheBootScene) {
    const Scene boot = Load("Boot");
    // ElementsAre compares the whole log in order, so an extra or repeated start would fail as
    // well. The parent's services start before the child's.
    EXPECT_THAT(events, ElementsAre("init project", "init boot"));
    EXPECT_TRUE(GameObject::Find("BootProbe")->GetComponent<Probe>()->constructedAtAwake);
    const auto bootContainer = runner->ContainerOf(boot);
    ASSERT_NE(bootContainer, nullptr);
    ASSERT_NE(bootContainer->Parent(), nullptr);
    // The chain is exactly two containers long: boot, then project, then nothing.
    EXPECT_EQ(bootContainer->Parent()->Parent(), nullptr);
    EXPECT_EQ(Resolve(boot, "project"), "project");

    // A scene loaded additively sits below the boot scene's innermost context, even when its
    // context's object is inactive.
    const Scene stage = Load("Stage", LoadSceneMode::Additive);
    EXPECT_THAT(events, ElementsAre("init project", "init boot", "init stage"));
    EXPECT_EQ(runner->ContainerOf(stage)->Parent(), bootContainer.get());
    EXPECT_EQ(Resolve(stage, "boot"), "boot");
    EXPECT_EQ(Resolve(stage, "project"), "project");
    // Lookups go up the chain only. Stage sees "boot", but boot does not see what its child binds.
    EXPECT_EQ(Resolve(boot, "stage"), "");
    EXPECT_TRUE(GameObject::Find("StageProbe")->GetComponent<Probe>()->constructedAtAwake);

    // Its end is its scene's, whether or not its object ever woke.
    auto unload = engine->runtime.GetSceneManager().UnloadSceneAsync(stage);
    // The unload is asynchronous, so its effects are checked only after a frame has run.
    engine->RunFrame();
    EXPECT_THAT(events, ElementsAre("init project", "init boot", "init stage", "dispose stage"));
    EXPECT_EQ(runner->ContainerOf(stage), nullptr);

    // Loading the boot scene again replaces everything: the old containers go (the inner first)
    // before the new ones are built.
    events.clear();
    Load("Stage", LoadSceneMode::Additive);
    // The local bootContainer still owns the container, so lock() below cannot give null. The
    // check is that the reload tears the container down even though somebody still holds it.
    const std::weak_ptr<Di::Container> oldBoot = bootContainer;
    const Scene reloaded = Load("Boot");
    // The reload uses Single mode, so the additively loaded stage goes too, and as the innermost
    // container it goes first.
    EXPECT_THAT(events, ElementsAre("init stage", "dispose stage", "dispose boot", "dispose project",
                                    "init project", "init boot"));
    EXPECT_TRUE(oldBoot.lock()->IsTornDown());
    EXPECT_NE(runner->ContainerOf(reloaded), bootContainer);
    EXPECT_EQ(failed, 0);
}

TEST_F(SceneContextTest, AFailingContextIsTornDownAndReportedWhileTheSceneStillLoads) {
    // Each row holds a scene text, a part of the expected log line and the expected events. The
    // null at index 1 is reported as installer 1, counted from zero, and the valid installer
    // before it starts no service. In the second row the project container had already started
    // "a", so the failure of the scene context below it must also dispose "a".
    const struct {
        const char* name;
        const char* scene;
        const char* logged;
        std::vector<std::string> events;
    } cases[] = {
        {"missing installer",
         R"({"objects": [{"name": "C", "components": [
             {"type": "ProjectContext", "fields": {"installers": [{"ref": 1}, null]}},
             {"type": "NamedInstaller", "id": 1, "fields": {"name": "a"}}]}]})",
         "misses its installer 1",
         {}},
        {"throwing installer",
         R"({"objects": [{"name": "C", "components": [
             {"type": "ProjectContext", "fields": {"installers": [{"ref": 1}]}},
             {"type": "NamedInstaller", "id": 1, "fields": {"name": "a"}}]},
             {"name": "D", "components": [
             {"type": "SceneContext", "fields": {"installers": [{"ref": 2}]}},
             {"type": "NamedInstaller", "id": 2, "fields": {"name": "b", "fail": true}}]}]})",
         "installer b failed",
         {"init a", "dispose a"}},
        {"two scene contexts",
         R"({"objects": [
             {"name": "C", "components": [{"type": "SceneContext"}]},
             {"name": "D", "components": [{"type": "SceneContext"}]}]})",
         "has 2 SceneContext components",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the log and the counter are reset and the same scene
        // file is overwritten for each case.
        events.clear();
        failed = 0;
        content.Write("scenes/Broken.json", c.scene);
        // Lives for one pass of the loop, so it holds the lines of this case alone. The single
        // matcher below then demands exactly one logged line.
        Testing::LogCapture log;
        const Scene scene = Load("Broken");
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(runner->ContainerOf(scene), nullptr);
        EXPECT_EQ(events, c.events);
        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr(c.logged)));
    }
}

// A boot scene with an object context (a tile) holding a nested one (a construction site), an
// inactive object context, and a template with an object context of its own.
constexpr const char* TiledScene = R"({"objects": [
    {"name": "Context", "components": [
        {"type": "SceneContext", "fields": {"installers": [{"ref": 1}]}},
        {"type": "NamedInstaller", "id": 1, "fields": {"name": "scene"}}]},
    {"name": "Tile", "components": [
        {"type": "ObjectContext", "fields": {"installers": [{"ref": 2}]}},
        {"type": "NamedInstaller", "id": 2, "fields": {"name": "tile"}},
        {"type": "Probe"}],
     "children": [
        {"name": "TileChild", "components": [{"type": "Probe"}]},
        {"name": "Site", "components": [
            {"type": "ObjectContext", "fields": {"installers": [{"ref": 3}]}},
            {"type": "NamedInstaller", "id": 3, "fields": {"name": "site"}}],
         "children": [{"name": "SiteChild", "components": [{"type": "Probe"}]}]}]},
    {"name": "Closed", "active": false, "components": [
        {"type": "ObjectContext", "fields": {"installers": [{"ref": 4}]}},
        {"type": "NamedInstaller", "id": 4, "fields": {"name": "closed"}}]},
    {"name": "SceneProbe", "components": [{"type": "Probe"}]}]})";

// Looks up an id from the container that injected the named object, where Resolve starts from the
// scene's container. The object must exist and carry a Probe that has been injected, since each
// step is dereferenced.
std::string Sees(const char* object, const std::string& id) {
    auto found =
        GameObject::Find(object)->GetComponent<Probe>()->instantiator->Container().TryResolve<std::string>(
            id);
    return found ? *found : "";
}

TEST_F(SceneContextTest, AnObjectContextServesItsObjectsTreeBelowItsScenesContainer) {
    content.Write("scenes/Tiled.json", TiledScene);
    const Scene scene = Load("Tiled");
    // Built and started while the scene was injected: outer first, started after the scene's.
    EXPECT_THAT(events, ElementsAre("init scene", "init tile", "init site", "init closed"));
    for (const char* name : {"Tile", "TileChild", "SiteChild", "SceneProbe"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(GameObject::Find(name)->GetComponent<Probe>()->constructedAtAwake);
    }
    // A tile's bindings stay within its tree: the scene's probe lies outside and cannot see them,
    // while TileChild sees both the tile's and the scene's. The same holds one level down, where
    // "site" is visible to SiteChild but not to TileChild.
    EXPECT_EQ(Sees("SceneProbe", "tile"), "");
    EXPECT_EQ(Sees("TileChild", "tile"), "tile");
    EXPECT_EQ(Sees("TileChild", "scene"), "scene");
    EXPECT_EQ(Sees("TileChild", "site"), "");
    EXPECT_EQ(Sees("SiteChild", "site"), "site");
    EXPECT_EQ(Sees("SiteChild", "tile"), "tile");
    auto* tile = GameObject::Find("Tile")->GetComponent<ObjectContext>();
    EXPECT_EQ(tile->GetContainer()->Parent(), runner->ContainerOf(scene).get());

    // Destroying the object tears its container down, the nested one with it.
    events.clear();
    Object::Destroy(&tile->GetGameObject());
    // Destroy takes effect with the frame, so the log is read after it.
    engine->RunFrame();
    EXPECT_THAT(events, ElementsAre("dispose site", "dispose tile"));
    EXPECT_EQ(failed, 0);
}

TEST_F(SceneContextTest, ATemplateWithAnObjectContextGetsItsContainerBeforeItWakes) {
    content.Write("scenes/Tiled.json", TiledScene);
    content.Write("templates/Site.json", R"({"root": {"name": "Site", "components": [
        {"type": "ObjectContext", "fields": {"installers": [{"ref": 1}]}},
        {"type": "NamedInstaller", "id": 1, "fields": {"name": "spawned"}}],
        "children": [{"name": "SpawnedChild", "components": [{"type": "Probe"}]}]}})");
    const Scene scene = Load("Tiled");
    // Drops the events of the scene load, so that only those of the instantiation remain.
    events.clear();
    GameObject& prototype = engine->runtime.GetTemplates().Load("Site").Root();
    // Instantiating through the scene's container puts the copy's own container below it, which is
    // why the spawned child can see both "spawned" and "scene".
    const auto root =
        runner->ContainerOf(scene)->InstantiatePrefab(EngineObjectModel::ObjectPtrOf(prototype));
    EXPECT_THAT(events, ElementsAre("init spawned"));
    // The child's name occurs only in the template, whereas the root's name "Site" is also used in
    // the tiled scene and would be ambiguous to look up.
    EXPECT_TRUE(GameObject::Find("SpawnedChild")->GetComponent<Probe>()->constructedAtAwake);
    EXPECT_EQ(Sees("SpawnedChild", "spawned"), "spawned");
    EXPECT_EQ(Sees("SpawnedChild", "scene"), "scene");

    // A broken one fails the instantiation, and nothing of it stays.
    content.Write("templates/Broken.json", R"({"root": {"name": "Broken", "components": [
        {"type": "ObjectContext", "fields": {"installers": [null]}}]}})");
    // Loading the template stays outside the expected throw: the null installer only matters once
    // a copy is instantiated.
    GameObject& broken = engine->runtime.GetTemplates().Load("Broken").Root();
    EXPECT_THROW(runner->ContainerOf(scene)->InstantiatePrefab(EngineObjectModel::ObjectPtrOf(broken)),
                 InvalidOperationException);
    // Gives a pending destruction of the failed copy a frame to finish. Copies carry the "(Clone)"
    // suffix, so the search is for the copy and not for the template.
    engine->RunFrame();
    EXPECT_EQ(GameObject::Find("Broken(Clone)"), nullptr);
}

TEST_F(SceneContextTest, AReloadTearsDownEveryContainerAndBuildsThemAgain) {
    content.Write("scenes/Tiled.json", TiledScene);
    Load("Tiled");
    // Weak references, so that the test keeps no container alive itself. They can then show that
    // the old containers were really freed, not merely torn down.
    std::vector<std::weak_ptr<Di::Container>> old;
    // The casts give both elements the common base type, without which the braced list has no
    // single element type.
    for (auto* context : {static_cast<Context*>(GameObject::Find("Tile")->GetComponent<ObjectContext>()),
                          static_cast<Context*>(GameObject::Find("Context")->GetComponent<SceneContext>())}) {
        old.push_back(context->GetContainer());
    }
    events.clear();
    Load("Tiled");
    // Within the tile the nested site goes before its parent, and the scene's container goes last
    // because the others hang below it. Building then runs from the outside in.
    EXPECT_THAT(events, ElementsAre("dispose site", "dispose tile", "dispose closed", "dispose scene",
                                    "init scene", "init tile", "init site", "init closed"));
    for (const auto& container : old) {
        EXPECT_TRUE(container.expired());
    }
    EXPECT_EQ(Sees("SiteChild", "tile"), "tile");
}

}  // namespace
}  // namespace Kestrel::Engine
