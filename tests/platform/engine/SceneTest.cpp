/*
 * Loads scenes and templates from JSON in a temporary folder and checks the live objects,
 * references, callbacks and error texts that result. The fixture registers two component types,
 * writes the project settings and only then starts the engine, because tags, layers and the scene
 * list come from that file. A test writes its content, asks the scene manager or the template
 * library for it, runs frames where the work is spread over them, and compares. Guard carries the
 * fields under test and, through its base, logs its callbacks into the fixture's log, which is how
 * the order of lifecycle steps is checked.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Recorder.h"
#include "TempFolder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/scenes/AssetReference.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {

enum class Mood { Calm, Angry };

// An explicit specialization has to stand in a namespace that encloses its template, so this
// cannot move into the unnamed namespace below. The strings are the spellings a file uses: "Angry"
// is read as Mood::Angry, while "Furious" is refused.
template <>
struct EnumNames<Mood> {
    static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{
        {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::LogCapture;
using Testing::Recorder;
using Testing::RecorderLog;
using Testing::TempFolder;

// A plain struct and no component: files give it as a nested object in Guard's route, and errors
// name both the element and the member, as in route[1].wait.
struct Waypoint {
    Vector3 point;
    float wait = 0;
    static void DeclareFields(FieldList<Waypoint>& fields) {
        fields.Add("point", &Waypoint::point).Add("wait", &Waypoint::wait);
    }
};

// A component with a field of every kind, that also records its callbacks.
class Guard : public Recorder {
public:
    float speed = 1;
    int count = 0;
    std::string title;
    bool alert = false;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Color tint;
    AnimationCurve curve;
    LayerMask mask;
    Quaternion facing;
    // A null in the file leaves this empty, while a number such as 7 sets it.
    std::optional<int> limit;
    std::vector<Waypoint> route;
    // The type of the Ref decides what an id turns into. Id 3 names an object and gives its
    // Transform for target; id 30 names a component and gives the GameObject it sits on for squad.
    Ref<Transform> target;
    Ref<GameObject> partner;
    Ref<Guard> buddy;
    // Files fill this with a template key, so it points at the template's prototype and not at an
    // object of the scene.
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> squad;
    AssetReference skin;

    // The strings are the keys a file may use; a key that is not declared fails the load as an
    // unknown field. The base's label is not declared here, so guards from files log under the
    // name of their object.
    static void DeclareFields(FieldList<Guard>& fields) {
        fields.Add("speed", &Guard::speed)
            .Add("count", &Guard::count)
            .Add("title", &Guard::title)
            .Add("alert", &Guard::alert)
            .Add("mood", &Guard::mood)
            .Add("offset", &Guard::offset)
            .Add("tint", &Guard::tint)
            .Add("curve", &Guard::curve)
            .Add("mask", &Guard::mask)
            .Add("facing", &Guard::facing)
            .Add("limit", &Guard::limit)
            .Add("route", &Guard::route)
            .Add("target", &Guard::target)
            .Add("partner", &Guard::partner)
            .Add("buddy", &Guard::buddy)
            .Add("prefab", &Guard::prefab)
            .Add("squad", &Guard::squad)
            .Add("skin", &Guard::skin);
    }
};

// Copies its prefab under itself when it starts.
class Spawner : public Component {
public:
    // Start dereferences this, so the file has to give it.
    Ref<Guard> prefab;
    // Not declared as a field: Start fills it, and a file cannot.
    Ref<Guard> spawned;
    static void DeclareFields(FieldList<Spawner>& fields) { fields.Add("prefab", &Spawner::prefab); }
    // Passing a component copies the object it sits on, with its children, and returns the
    // matching component of the copy.
    void Start() override { spawned = &Instantiate(*prefab, &GetTransform()); }
};

// Compares axis by axis, so the tolerance applies to each one and a failure shows which axis is
// off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// An operation without an error gives a fixed text, so a check on the message fails readably and
// no null exception is described.
std::string ErrorText(const std::shared_ptr<AsyncOperation>& operation) {
    return operation->Error() ? DescribeException(operation->Error()) : std::string("(no error)");
}

// Members are destroyed in reverse order. The log goes first, so callbacks from the engine's
// shutdown are not recorded, and the folder goes last, after the engine that reads from it.
struct SceneTest : ::testing::Test {
    TempFolder content;
    // Optional because it can be built only after the constructor body has written the settings
    // file.
    std::optional<Kestrel::Testing::EngineHarness> engine;
    RecorderLog log;

    SceneTest() {
        // The registry is global while the fixture is built anew for each test, so the same names
        // are registered again and again in one process.
        ComponentRegistry::Global().Register<Guard>("Guard");
        ComponentRegistry::Global().Register<Spawner>("Spawner");
        // The order of the scene list gives the build indices: Camp is 0 and Other is 1. Ground as
        // layer 8 becomes bit 8 in a LayerMask.
        content.Write("ProjectSettings.json",
                      R"({"layers": {"8": "Ground"}, "tags": ["Boss"], "scenes": ["Camp", "Other"]})");
        engine.emplace(RuntimeOptions{content.Path(), content.Path() / "data"});
    }

    SceneManager& Scenes() { return engine->runtime.GetSceneManager(); }

    // Looks at the root objects of the loaded scenes in order and returns the first match.
    // Children are not searched, and null means that no root has this name.
    GameObject* Root(const std::string& name) {
        for (int i = 0; i < Scenes().SceneCount(); ++i) {
            for (auto* root : Scenes().GetSceneAt(i).GetRootGameObjects()) {
                if (root->Name() == name) {
                    return root;
                }
            }
        }
        return nullptr;
    }

    // Takes the whole log, so entries of other kinds are lost too. The dot is part of the match:
    // "Update" finds Camp.Update but neither Camp.LateUpdate nor Camp.FixedUpdate.
    std::vector<std::string> Callbacks(std::initializer_list<std::string_view> kinds) {
        std::vector<std::string> filtered;
        for (const auto& entry : log.Take()) {
            for (const auto kind : kinds) {
                if (entry.ends_with("." + std::string(kind))) {
                    filtered.push_back(entry);
                }
            }
        }
        return filtered;
    }
};

// Objects and components share one numbering of ids. Guard 10 refers forward to 2, 3, 20 and 30,
// and guards 10 and 20 refer to each other, so references can be resolved only once the objects
// exist. Flag's guard is disabled and Sleeping is inactive, to show which callbacks each of them
// still gets.
constexpr const char* CampScene = R"({"objects": [
  {"id": 1, "name": "Camp", "tag": "Boss", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
     {"type": "Guard", "id": 10, "fields": {
        "speed": 2.5, "count": 3, "title": "chief", "alert": true, "mood": "Angry", "offset": {"y": 1},
        "tint": [1, 0, 0], "curve": {"keys": [[0, 0, 0, 1], [1, 1, 1, 0]], "postWrapMode": "Loop"},
        "mask": ["Ground", "Default"], "facing": [0, 45, 0], "limit": 7,
        "route": [{"point": [1, 0, 0], "wait": 2}, {"point": [0, 0, 1]}],
        "target": {"ref": 3}, "partner": {"ref": 2}, "buddy": {"ref": 20}, "squad": [{"ref": 2}, {"ref": 30}, null],
        "skin": "Skins/Chief"}},
     {"type": "BoxCollider", "fields": {"size": [1, 2, 3], "isTrigger": true}}
   ],
   "children": [
     {"id": 2, "name": "Tent", "components": [{"type": "Guard", "id": 20, "fields": {"buddy": {"ref": 10}}}],
      "children": [{"id": 3, "name": "Flag", "position": [0, 5, 0],
                    "components": [{"type": "Guard", "id": 30, "enabled": false}]}]},
     {"name": "Sleeping", "active": false, "components": [{"type": "Guard"}]}
   ]},
  {"name": "Second", "components": [{"type": "Guard", "fields": {"partner": {"ref": 1}, "limit": null}}]}
]})";

TEST_F(SceneTest, ASceneFileBecomesLiveObjectsWithTheirFieldsAndReferences) {
    content.Write("scenes/Camp.json", CampScene);
    std::vector<std::string> seenBeforeAwake;
    // The handler notes what it sees and the comparison comes after the load, so a handler that
    // never ran would be noticed as well.
    const auto subscription = Scenes().BeforeSceneAwake().Add([&](Scene scene) {
        seenBeforeAwake.push_back(scene.Name() +
                                  (Root("Camp")->ActiveInHierarchy() ? " active" : " inactive"));
        seenBeforeAwake.push_back(std::to_string(log.entries.size()) + " callbacks");
    });
    auto operation = Scenes().LoadScene("Camp");
    engine->RunFrame();
    // The handler refers to local variables of this test, and the engine outlives them.
    Scenes().BeforeSceneAwake().Remove(subscription);
    ASSERT_TRUE(operation->IsDone());
    ASSERT_FALSE(operation->Failed()) << ErrorText(operation);
    EXPECT_THAT(seenBeforeAwake, ElementsAre("Camp inactive", "0 callbacks"));

    GameObject& camp = *Root("Camp");
    auto* guard = camp.GetComponent<Guard>();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->speed, 2.5f);
    EXPECT_EQ(guard->count, 3);
    EXPECT_EQ(guard->title, "chief");
    EXPECT_TRUE(guard->alert);
    EXPECT_EQ(guard->mood, Mood::Angry);
    EXPECT_EQ(guard->offset, Vector3(0, 1, 0));
    // The file gives three numbers; alpha is then 1.
    EXPECT_EQ(guard->tint, Color(1, 0, 0, 1));
    // The keys run from 0 to 1 and the curve loops after them, so 1.5 has to read the same as 0.5.
    EXPECT_NEAR(guard->curve.Evaluate(1.5f), guard->curve.Evaluate(0.5f), 1e-6f);
    // Ground sets bit 8 and Default sets bit 0, which makes 256 + 1 = 257.
    EXPECT_EQ(guard->mask.value, (1 << 8) | 1);
    EXPECT_NEAR(guard->facing.EulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(guard->limit, 7);
    EXPECT_EQ(guard->skin.RuntimeKey(), "Skins/Chief");
    ASSERT_EQ(guard->route.size(), 2u);
    EXPECT_EQ(guard->route[0].wait, 2.0f);
    EXPECT_EQ(guard->route[1].point, Vector3::Forward());

    GameObject& tent = camp.GetTransform().Find("Tent")->GetGameObject();
    Transform& flag = *camp.GetTransform().Find("Tent/Flag");
    EXPECT_EQ(guard->target.Get(), &flag);
    EXPECT_EQ(guard->partner.Get(), &tent);
    EXPECT_EQ(guard->buddy.Get(), tent.GetComponent<Guard>());
    EXPECT_EQ(tent.GetComponent<Guard>()->buddy.Get(), guard);
    ASSERT_EQ(guard->squad.size(), 3u);
    EXPECT_EQ(guard->squad[1].Get(), &flag.GetGameObject());
    // The null in the list keeps its place as an unset Ref, so the size is still 3.
    EXPECT_FALSE(guard->squad[2].IsSet());
    EXPECT_EQ(Root("Second")->GetComponent<Guard>()->partner.Get(), &camp);
    EXPECT_EQ(Root("Second")->GetComponent<Guard>()->limit, std::nullopt);

    EXPECT_EQ(camp.Tag(), "Boss");
    EXPECT_EQ(camp.Layer(), 8);
    // Tent has no position of its own, and Flag's 5 upwards is doubled by Camp's scale: 2 + 5 * 2
    // = 12.
    ExpectNear(flag.Position(), {1, 12, 3});
    // A turn of 90 degrees about y takes forward, which is z, to right, which is x.
    ExpectNear(camp.GetTransform().Forward(), Vector3::Right());
    auto* box = camp.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    ExpectNear(box->GetBounds().Size(), {3 * 2, 2 * 2, 1 * 2});  // turned 90 degrees: x and z swap
    EXPECT_FALSE(flag.GetGameObject().GetComponent<Guard>()->Enabled());
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "Camp");
    EXPECT_EQ(Scenes().GetActiveScene().BuildIndex(), 0);
    EXPECT_EQ(Scenes().GetActiveScene().Path(), "scenes/Camp.json");
    EXPECT_EQ(Scenes().SceneCount(), 1);  // the empty start-up scene is gone

    // Callbacks: per object parent first, Awake then OnEnable; the disabled one only awakes, the
    // inactive one not at all; then Start before the first Update.
    EXPECT_THAT(Callbacks({"Awake", "OnEnable", "Start", "Update"}),
                ElementsAre("Camp.Awake", "Camp.OnEnable", "Tent.Awake", "Tent.OnEnable", "Flag.Awake",
                            "Second.Awake", "Second.OnEnable", "Camp.Start", "Tent.Start", "Second.Start",
                            "Camp.Update", "Tent.Update", "Second.Update"));
}

TEST_F(SceneTest, BadFilesFailNamingTheFileTheObjectAndTheField) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Puts the fields on a Guard of B, a child of A, so errors name the path "A/B". Id 1 is A,
    // which has no Guard itself; the buddy case relies on that.
    const auto object = [](const std::string& fields) {
        return R"({"objects": [{"id": 1, "name": "A", "children": [{"id": 2, "name": "B", "components": [{"type": "Guard", "fields": )" +
               fields + "}]}]}]}";
    };
    // A message has to contain each of the parts listed for its case. Where several are given, the
    // wording between them is left open.
    const std::vector<Case> cases = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gaurd"}]}]}]})",
         {"scenes/Bad.json: object \"A/B\": unknown component type \"Gaurd\""}},
        {object(R"({"speed": "fast"})"),
         {"scenes/Bad.json: object \"A/B\", component \"Guard\", field \"speed\": expected a number, got a "
          "string"}},
        {object(R"({"sped": 1})"), {"object \"A/B\", component \"Guard\", field \"sped\": unknown field"}},
        {object(R"({"route": [{"wait": 1}, {"wait": "x"}]})"),
         {"field \"route[1].wait\": expected a number"}},
        {object(R"({"count": 2.5})"), {"field \"count\": expected a whole number, got 2.5"}},
        {object(R"({"target": {"ref": 99}})"), {"field \"target\": no object or component has id 99"}},
        {object(R"({"buddy": {"ref": 1}})"), {"field \"buddy\": object \"A\" has no", "Guard"}},
        {object(R"({"mood": "Furious"})"), {"field \"mood\"", "value \"Furious\""}},
        {object(R"({"mask": ["Sky"]})"), {"field \"mask[0]\": unknown layer \"Sky\""}},
        {object(R"({"prefab": {"template": "Nope"}})"),
         {"field \"prefab\": template \"Nope\"", "No template"}},
        {object(R"({"tint": [1]})"), {"field \"tint\": expected 3 to 4 numbers, got 1"}},
        {R"({"objects": [{"name": "A", "id": 5, "children": [{"name": "B", "id": 5}]}]})",
         {"object \"A/B\", field \"id\": id 5 is used twice"}},
        {R"({"objects": [{"name": "A", "tag": "Hero"}]})",
         {"object \"A\", field \"tag\": tag \"Hero\" is not defined"}},
        {R"({"objects": [{"name": "A", "layer": "Sky"}]})",
         {"object \"A\", field \"layer\": unknown layer \"Sky\""}},
        {R"({"objects": [{"name": "A", "position": [1, 2, "3"]}]})",
         {"object \"A\", field \"position[2]\": expected a number, got a string"}},
        {R"({"objects": [{"name": "A", "colour": 1}]})", {"object \"A\", field \"colour\": unknown field"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         {"object \"A\", field \"components[0].type\": the transform is given by"}},
        {R"({"objects": [{"name": "A"},])", {"scenes/Bad.json: not valid JSON"}},
        {R"({"scene": []})", {"scenes/Bad.json: unknown field \"scene\""}},
    };
    for (const auto& c : cases) {
        // Each round overwrites the same file and expects a new error, so the text of a failed
        // load must not be kept for the next one.
        content.Write("scenes/Bad.json", c.text);
        // A fresh capture for each case, so the single line counted below belongs to this load.
        LogCapture capture;
        auto operation = Scenes().LoadScene("Bad");
        engine->RunFrame();
        ASSERT_TRUE(operation->Failed()) << c.text;
        const std::string message = ErrorText(operation);
        for (const auto& part : c.expected) {
            EXPECT_THAT(message, HasSubstr(part)) << c.text;
        }
        ASSERT_EQ(capture.Lines().size(), 1u);                    // a LoadScene failure is logged
        EXPECT_EQ(Scenes().GetActiveScene().Name(), "Untitled");  // nothing changed
    }
    // The builder left nothing behind.
    EXPECT_EQ(Scenes().GetActiveScene().RootCount(), 0u);
    EXPECT_EQ(engine->runtime.GetPhysicsScene().ColliderCount(), 0u);

    auto missing = Scenes().LoadSceneAsync("Missing");
    auto escaping = Scenes().LoadSceneAsync("../outside");
    // Two frames are what an asynchronous load takes when it succeeds, as the additive test below
    // shows.
    engine->RunFrames(2);
    EXPECT_THAT(ErrorText(missing), HasSubstr("No scene \"Missing\" (scenes/Missing.json)"));
    EXPECT_THAT(ErrorText(escaping), HasSubstr("not a valid content key"));
}

TEST_F(SceneTest, LoadingByNameReplacesEveryScene) {
    content.Write("scenes/Camp.json", CampScene);
    content.Write("scenes/Other.json",
                  R"({"objects": [{"name": "Lone", "components": [{"type": "Guard"}]}]})");
    Scenes().LoadScene("Camp");
    engine->RunFrame();
    // Refs turn false when their object is destroyed, so they can still be asked after the load,
    // when a plain pointer would dangle.
    const Ref<GameObject> camp = Root("Camp");
    const Ref<Transform> flag = Root("Camp")->GetTransform().Find("Tent/Flag");
    // Drops the callbacks of the first load, so the list checked at the end starts with the change
    // of scene.
    log.Take();

    std::vector<std::string> events;
    const auto unloaded =
        Scenes().SceneUnloaded().Add([&](Scene scene) { events.push_back("unloaded " + scene.Name()); });
    const auto loaded = Scenes().SceneLoaded().Add(
        [&](Scene scene, LoadSceneMode) { events.push_back("loaded " + scene.Name()); });
    // Loads by build index: 1 is Other, the second name in the settings.
    Scenes().LoadScene(1);
    engine->RunFrame();
    Scenes().SceneUnloaded().Remove(unloaded);
    Scenes().SceneLoaded().Remove(loaded);
    EXPECT_FALSE(camp);
    EXPECT_FALSE(flag);
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "Other");
    EXPECT_THAT(events, ElementsAre("unloaded Camp", "loaded Other"));
    // Flag awoke but was never enabled, so it has an OnDestroy without an OnDisable. Sleeping
    // never awoke and has neither.
    const auto callbacks = Callbacks({"OnDisable", "OnDestroy", "Awake"});
    // Root by root, each tree as Destroy does it; the new scene's first callbacks come after.
    EXPECT_THAT(callbacks,
                ElementsAre("Camp.OnDisable", "Tent.OnDisable", "Camp.OnDestroy", "Tent.OnDestroy",
                            "Flag.OnDestroy", "Second.OnDisable", "Second.OnDestroy", "Lone.Awake"));
}

TEST_F(SceneTest, AdditiveLoadsAndUnloadsRunOverFramesWithProgress) {
    content.Write("scenes/Camp.json", CampScene);
    content.Write("scenes/Other.json",
                  R"({"objects": [{"name": "Lone", "components": [{"type": "Guard"}]}]})");
    Scenes().LoadScene("Camp");
    engine->RunFrame();

    int completions = 0;
    auto load = Scenes().LoadSceneAsync("Other", LoadSceneMode::Additive);
    load->Completed().Add([&](AsyncOperation&) { ++completions; });
    EXPECT_EQ(load->Progress(), 0.0f);
    // The first frame takes the load to 0.9 and shows no new object yet; the second makes the
    // scene live and fires Completed, once.
    engine->RunFrame();
    EXPECT_FALSE(load->IsDone());
    EXPECT_NEAR(load->Progress(), 0.9f, 1e-6f);
    EXPECT_EQ(Root("Lone"), nullptr);
    engine->RunFrame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    // An additive load leaves the active scene as it was, which is why the object created below
    // lands in Camp.
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "Camp");
    EXPECT_EQ(load->GetScene().Name(), "Other");
    const Ref<GameObject> lone = Root("Lone");
    ASSERT_TRUE(lone);

    // New objects go to the active scene.
    EXPECT_EQ(GameObject::Create("made").GetScene().Name(), "Camp");

    // The handle is kept past the unload to check that it then reports itself as invalid.
    const Scene other = load->GetScene();
    auto unload = Scenes().UnloadSceneAsync(other);
    EXPECT_FALSE(unload->IsDone());
    engine->RunFrame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(lone);
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(Scenes().SceneCount(), 1);

    // One scene has to stay loaded, so this operation ends with an error and the count remains 1.
    auto last = Scenes().UnloadSceneAsync(Scenes().GetActiveScene());
    engine->RunFrame();
    EXPECT_THAT(ErrorText(last), HasSubstr("Unloading the last loaded scene \"Camp\""));
    EXPECT_EQ(Scenes().SceneCount(), 1);
}

// A template has a single root where a scene has a list of objects. Its references stay inside the
// tree: the Enemy's guard names the Muzzle, and the Muzzle's guard names the Enemy's. A copy of
// the whole tree can therefore redirect each of them to its own parts.
constexpr const char* EnemyTemplate = R"({"root":
  {"id": 1, "name": "Enemy", "position": [0, 0, 0], "components": [
     {"type": "Guard", "id": 10, "fields": {"target": {"ref": 2}, "partner": {"ref": 1}, "speed": 4}},
     {"type": "SphereCollider"}],
   "children": [{"id": 2, "name": "Muzzle", "position": [0, 1, 2],
                 "components": [{"type": "Guard", "id": 20, "fields": {"buddy": {"ref": 10}, "partner": {"ref": 2}}}]}]}})";

TEST_F(SceneTest, TemplatesAreInertPrototypesAndEachInstanceIsAFreshWiredTree) {
    content.Write("templates/Units/Enemy.json", EnemyTemplate);
    Template& enemy = engine->runtime.GetTemplates().Load("Units/Enemy");
    // A second load of the same key gives the same template, not another one read from the file.
    EXPECT_EQ(&engine->runtime.GetTemplates().Load("Units/Enemy"), &enemy);
    GameObject& prototype = enemy.Root();
    EXPECT_TRUE(prototype.IsTemplate());
    EXPECT_EQ(prototype.GetComponent<Guard>()->speed, 4.0f);  // readable like any object
    EXPECT_FALSE(prototype.GetScene().IsValid());
    // Without this frame the empty log would prove little, since nothing would have had a chance
    // to update.
    engine->RunFrame();
    EXPECT_TRUE(log.Take().empty());  // never awakened, never updated
    EXPECT_EQ(engine->runtime.GetPhysicsScene().ColliderCount(), 0u);

    auto& parent = GameObject::Create("Spawn");
    parent.GetTransform().SetPosition({10, 0, 0});
    std::vector<std::string> hook;
    InstantiateOptions options;
    options.parent = &parent.GetTransform();
    // Called once the copy exists and has its parent, but before it is active, so a caller can
    // still set it up ahead of Awake.
    options.beforeAwake = [&](GameObject& instance) {
        hook.push_back(instance.Name() + (instance.ActiveInHierarchy() ? " active" : " inactive"));
        hook.push_back(std::to_string(log.entries.size()) + " callbacks");
        hook.push_back(instance.GetTransform().Parent() == &parent.GetTransform() ? "placed" : "loose");
    };
    GameObject& first = Instantiate(prototype, options);
    EXPECT_THAT(hook, ElementsAre("Enemy(Clone) inactive", "0 callbacks", "placed"));
    // No frame has run, so these callbacks come from Instantiate itself, parent before child;
    // Start is still to come.
    EXPECT_THAT(log.Take(), ElementsAre("Enemy(Clone).Awake", "Enemy(Clone).OnEnable", "Muzzle.Awake",
                                        "Muzzle.OnEnable"));
    GameObject& second = Instantiate(prototype, Vector3{0, 0, 5}, Quaternion::Euler(0, 90, 0));

    // Both copies must point at their own parts. A reference left on the prototype, or on the
    // other copy, would fail here.
    for (GameObject* copy : {&first, &second}) {
        auto* guard = copy->GetComponent<Guard>();
        Transform* muzzle = copy->GetTransform().Find("Muzzle");
        ASSERT_NE(muzzle, nullptr);
        EXPECT_EQ(guard->target.Get(), muzzle);
        EXPECT_EQ(guard->partner.Get(), copy);
        EXPECT_EQ(muzzle->GetGameObject().GetComponent<Guard>()->buddy.Get(), guard);
        EXPECT_FALSE(copy->IsTemplate());
    }
    // The parent at x = 10 plus the Muzzle's own (0, 1, 2).
    ExpectNear(first.GetTransform().Find("Muzzle")->Position(), {10, 1, 2});
    // Turned 90 degrees about y, the Muzzle's 2 along z becomes 2 along x; adding the position (0,
    // 0, 5) gives (2, 1, 5).
    ExpectNear(second.GetTransform().Find("Muzzle")->Position(), {2, 1, 5});
    EXPECT_EQ(second.GetScene(), Scenes().GetActiveScene());
    // One sphere for each of the two copies; the prototype's own is still not counted.
    EXPECT_EQ(engine->runtime.GetPhysicsScene().ColliderCount(), 2u);

    // Copying a part of the template: references to the rest point at the template itself.
    Guard& muzzleCopy =
        Instantiate(*prototype.GetTransform().Find("Muzzle")->GetGameObject().GetComponent<Guard>());
    EXPECT_EQ(muzzleCopy.Name(), "Muzzle(Clone)");
    EXPECT_EQ(muzzleCopy.buddy.Get(), prototype.GetComponent<Guard>());
    // This reference named the Muzzle's own object, which is part of what was copied, so it moves
    // to the copy.
    EXPECT_EQ(muzzleCopy.partner.Get(), &muzzleCopy.GetGameObject());
    ExpectNear(muzzleCopy.GetTransform().Position(), {0, 1, 2});

    // A live object is copied too, with the instances below it.
    EXPECT_EQ(Instantiate(parent).GetTransform().ChildCount(), parent.GetTransform().ChildCount());
    LogCapture capture;
    // Destroy leaves a template's object alone; the library's Unload is what ends it.
    Object::Destroy(&prototype);
    EXPECT_FALSE(prototype.IsDestroyPending());

    // Unloading the template leaves the copies.
    const Ref<Guard> prototypeGuard = prototype.GetComponent<Guard>();
    // This destroys the prototype, so later checks go through Refs and the copies. The Muzzle
    // copy's buddy still pointed into the template and now reads as null.
    engine->runtime.GetTemplates().Unload("Units/Enemy");
    EXPECT_FALSE(prototypeGuard);
    EXPECT_FALSE(first.IsDestroyed());
    EXPECT_EQ(muzzleCopy.buddy.Get(), nullptr);
}

TEST_F(SceneTest, ScenesAndTemplatesReferToTemplatesByKey) {
    content.Write("templates/Units/Enemy.json", EnemyTemplate);
    // This template names itself as prefab, so resolving the key must lead back to the template
    // being loaded and not start another load.
    content.Write(
        "templates/Loop.json",
        R"({"root": {"name": "Loop", "components": [{"type": "Guard", "fields": {"prefab": {"template": "Loop"}}}]}})");
    content.Write(
        "scenes/Camp.json",
        R"({"objects": [{"name": "Nest", "components": [{"type": "Spawner", "fields": {"prefab": {"template": "Units/Enemy"}}}]}]})");
    Scenes().LoadScene("Camp");
    engine->RunFrames(2);
    auto* spawner = Root("Nest")->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    // The scene's field and the library share one prototype; loading the scene makes no copy of
    // it.
    EXPECT_EQ(&spawner->prefab->GetGameObject(), &engine->runtime.GetTemplates().Load("Units/Enemy").Root());
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->GetTransform().Parent(), &spawner->GetTransform());
    // The spawned guard's target is the Muzzle below it, so the references were redirected
    // although only a component was passed to Instantiate.
    EXPECT_EQ(spawner->spawned->target.Get(), spawner->spawned->GetTransform().Find("Muzzle"));

    Template& loop = engine->runtime.GetTemplates().Load("Loop");
    EXPECT_EQ(loop.Root().GetComponent<Guard>()->prefab.Get(), &loop.Root());
}

}  // namespace
}  // namespace Kestrel::Engine
