/*
 * Tests a set of small helpers that do not depend on one another: the flight distance of a shot,
 * lists kept per key, pools of components per template, the version code and waits on an animator.
 * The plain functions are called directly. The others run on a fixture with a temporary content
 * folder, an engine that reads it and a container that knows the engine's object model. The pool
 * tests write a template file, load its component as the pool's key and follow the copies through
 * taking and returning.
 */
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/helpers/AnimatorExtensions.h"
#include "app/helpers/CobbleMathTool.h"
#include "app/helpers/ComponentPoolManager.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "app/helpers/EnumerableExtensions.h"
#include "app/helpers/IVersionCodeProvider.h"
#include "app/helpers/VersionCodeInstaller.h"
#include "app/helpers/VersionCodeProvider.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Helpers {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

struct ShotCase {
    const char* name;
    Vector3 start;
    // Of unit length in each case here, so the expected values are plain distances.
    Vector3 direction;
    Vector3 origin;
    float radius;
    float expected;
};

// The distance is the way to the point nearest the centre plus half the chord. From x = -10
// towards a circle of radius 5 at the origin that is 10 + 5 = 15. From x = 3 heading outwards the
// nearest point lies 3 behind, so it is -3 + 5 = 2, and heading inwards it is 3 + 5 = 8.
TEST(CobbleMathToolTest, TheShotTravelsToTheFarCrossingOfTheBoundCircle) {
    // The square root of one half on two axes gives a length of 1, as 0.5 + 0.5 = 1.
    const float diagonal = std::sqrt(0.5f);
    const ShotCase cases[] = {
        {"from the centre along x", {2, 0, 3}, {1, 0, 0}, {2, 0, 3}, 5, 5},
        {"from the centre on a diagonal", {2, 0, 3}, {diagonal, 0, -diagonal}, {2, 0, 3}, 5, 5},
        {"heights are ignored", {0, 7, 0}, {0, 0, 1}, {0, -3, 0}, 4, 4},
        {"inside, towards the near edge", {3, 0, 0}, {1, 0, 0}, {0, 0, 0}, 5, 2},
        {"inside, away from it", {3, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 5, 8},
        {"outside, through the circle", {-10, 0, 0}, {1, 0, 0}, {0, 0, 0}, 5, 15},
        // d² = r²: not a miss, the result is -b.
        {"grazing the circle", {-10, 0, 5}, {1, 0, 0}, {0, 0, 0}, 5, 10},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CobbleMathTool::GetAmmoFlightDistance(c.start, c.direction, c.origin, c.radius),
                    c.expected, 1e-4f);
    }
}

TEST(CobbleMathToolTest, ARayThatMissesIsInfinitelyLongAndLogged) {
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    // The ray passes 6 from the centre of a circle of radius 5, so there is no crossing to measure
    // to.
    EXPECT_EQ(CobbleMathTool::GetAmmoFlightDistance({-10, 0, 6}, {1, 0, 0}, {0, 0, 0}, 5),
              std::numeric_limits<float>::infinity());
    log->Uninstall();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Error: Луч не пересекает окружность."}));
}

TEST(EnumerableExtensionsTest, SafeAddKeepsOneListPerKeyInCallOrderAndEmptinessCountsMissing) {
    std::map<std::string, std::vector<int>> lists;
    // The first call creates the list for the key and the second appends to it. Adding 2 before 1
    // shows that the values are not sorted.
    EnumerableExtensions::SafeAdd(lists, std::string("a"), 2);
    EnumerableExtensions::SafeAdd(lists, std::string("a"), 1);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists["a"], (std::vector<int>{2, 1}));

    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(EnumerableExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(EnumerableExtensions::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(EnumerableExtensions::IsNullOrEmpty(std::vector<int>{1}));
}

// Notes what it was told and whether its object was active then.
class Chip final : public Kestrel::Engine::Component,
                   public Kestrel::Di::IPoolable<Kestrel::Di::IMemoryPool*> {
public:
    void OnSpawned(Kestrel::Di::IMemoryPool* from) override {
        pool = from;
        activeWhenSpawned = GetGameObject().ActiveSelf();
    }
    void OnDespawned() override { activeWhenDespawned = GetGameObject().ActiveSelf(); }

    Kestrel::Di::IMemoryPool* pool = nullptr;
    // Optional, so that a missing notice differs from one that came while the object was inactive.
    std::optional<bool> activeWhenSpawned;
    std::optional<bool> activeWhenDespawned;
};

struct EngineTest : ::testing::Test {
    // The component type must be known before a template that names it is loaded. The engine is an
    // optional so that this line can run before it is built.
    EngineTest() {
        Kestrel::Engine::RegisterComponent<Chip>("Chip");
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
    }
    // The container is torn down while the engine, whose objects its pools hold, still exists.
    ~EngineTest() override { container->Teardown(); }

    // Writes a template with a single object and returns the component on the template's own root.
    // The tests use that pointer as the key of a pool, and the pool hands out copies of it.
    Chip* LoadChip(const std::string& name) {
        content.Write("templates/" + name + ".json",
                      R"({"root": {"name": ")" + name + R"(", "components": [{"type": "Chip"}]}})");
        return engine->runtime.GetTemplates().Load(name).Root().GetComponent<Chip>();
    }

    Kestrel::Engine::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
};

using ComponentPoolManagerTest = EngineTest;

TEST_F(ComponentPoolManagerTest, ElementsComeActiveUnderTheRootAndAreToldBeforeTheirObjectChanges) {
    GameObject& root = GameObject::Create("Pools");
    ComponentPoolManager<Chip> manager(container->Resolve<Kestrel::Di::Instantiator>(), {.InitialSize = 2},
                                       &root.GetTransform());
    Chip* prefab = LoadChip("Chip");

    // The first request for a template creates its pool. With an initial size of 2 that gives two
    // copies, one handed out and one idle.
    const std::shared_ptr<Chip> chip = manager.GetElement(prefab);
    auto& pool = manager.GetPool(prefab);
    EXPECT_EQ(pool.NumTotal(), 2) << "filled to its initial size at once";
    EXPECT_EQ(pool.NumActive(), 1);
    EXPECT_EQ(chip->GetTransform().Parent(), &root.GetTransform());
    EXPECT_TRUE(chip->GetGameObject().ActiveSelf());
    // The value false means that the notice came, and came before the object was switched on. On
    // return the order is mirrored: the notice comes first, while the object is still active.
    EXPECT_EQ(chip->activeWhenSpawned, false);
    EXPECT_EQ(chip->pool, &pool);

    manager.ReturnElement(chip, prefab);
    EXPECT_FALSE(chip->GetGameObject().ActiveSelf());
    EXPECT_EQ(chip->activeWhenDespawned, true);
    // One other copy is idle at this point, so the pool gives back the copy returned last.
    EXPECT_EQ(manager.GetElement(prefab), chip) << "the returned copy is reused";
}

TEST_F(ComponentPoolManagerTest, ATemplatesFirstPoolKeepsItsSettingsAndUnknownTemplatesAreLeftAlone) {
    ComponentPoolManager<Chip> manager(container->Resolve<Kestrel::Di::Instantiator>(), {}, nullptr);
    Chip* first = LoadChip("First");
    Chip* other = LoadChip("Other");
    manager.PrewarmPool(first, Kestrel::Di::MemoryPoolSettings{.InitialSize = 3});
    // The pool already exists with 3 copies, so these settings are ignored and it does not grow to
    // 5.
    manager.PrewarmPool(first, Kestrel::Di::MemoryPoolSettings{.InitialSize = 5});
    EXPECT_EQ(manager.GetPool(first).NumTotal(), 3);

    const std::shared_ptr<Chip> chip = manager.GetElement(first);
    // No pool was ever made for this template. The call must change nothing: the element stays
    // active, gets no notice and still counts as taken from its own pool.
    manager.ReturnElement(chip, other);
    EXPECT_TRUE(chip->GetGameObject().ActiveSelf());
    EXPECT_FALSE(chip->activeWhenDespawned.has_value());
    EXPECT_EQ(manager.GetPool(first).NumActive(), 1);
}

// A pool whose root went with its scene before the pool's container was torn down.
TEST_F(ComponentPoolManagerTest, ItemsWhoseObjectsAreAlreadyGoneAreOnlyLetGoOnDispose) {
    GameObject& root = GameObject::Create("Pools");
    ComponentPoolManager<Chip> manager(container->Resolve<Kestrel::Di::Instantiator>(), {.InitialSize = 2},
                                       &root.GetTransform());
    Chip* prefab = LoadChip("Chip");
    const std::shared_ptr<Chip> spawned = manager.GetElement(prefab);
    Kestrel::Engine::Object::Destroy(&root);
    // The frame carries out the destruction, which takes the copies under the root as well. The
    // shared pointer keeps the component itself alive, so it can still be asked whether it is
    // destroyed.
    engine->RunFrame();
    EXPECT_TRUE(spawned->IsDestroyed());
    // Nothing is left to destroy here, so it is enough that disposing gets through without
    // touching the dead objects.
    manager.Dispose();
}

// An effect returned by its wait, cancelled because the stage object it plays under is going.
TEST_F(ComponentPoolManagerTest, AnElementReturnedWhileItsObjectGoesIsNotKeptForALaterSpawn) {
    GameObject& root = GameObject::Create("Pools");
    ComponentPoolManager<Chip> manager(container->Resolve<Kestrel::Di::Instantiator>(), {.InitialSize = 1},
                                       &root.GetTransform());
    Chip* prefab = LoadChip("Chip");
    const std::shared_ptr<Chip> chip = manager.GetElement(prefab);
    GameObject& stage = GameObject::Create("Stage");
    // Once moved under the stage, the element dies with the stage and not with the pool's root.
    chip->GetTransform().SetParent(&stage.GetTransform(), false);
    // Returns the element from within the stage's destruction, when the element's own object is
    // already on its way out.
    const auto registration = Kestrel::Engine::GetCancellationTokenOnDestroy(stage).Register(
        [&] { manager.ReturnElement(chip, prefab); });
    Kestrel::Engine::Testing::LogCapture log;
    Kestrel::Engine::Object::Destroy(&stage);
    engine->RunFrame();
    // The pool started with a single copy, so parking it would make this 1. The next request must
    // then build a new copy.
    EXPECT_EQ(manager.GetPool(prefab).NumInactive(), 0) << "the dying copy is not parked";
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    const std::shared_ptr<Chip> next = manager.GetElement(prefab);
    EXPECT_NE(next, chip);
    EXPECT_FALSE(next->IsDestroyed());
}

using VersionCodeTest = EngineTest;

TEST_F(VersionCodeTest, TheCodeIsEditorUntilTheBuildWritesItAndIsBoundFromTheResource) {
    EXPECT_EQ(VersionCodeProvider().VersionCode(), "editor");
    // JSON without the field keeps the default, just as an object built without any JSON does.
    EXPECT_EQ(VersionCodeProvider::FromJson("{}").VersionCode(), "editor");

    VersionCodeInstaller installer;
    // With no resource file the installer throws and does not bind the default.
    EXPECT_THROW(installer.InstallBindings(*container), Kestrel::InvalidOperationException);

    content.Write("Resources/VersionCodeProvider.json", R"({"versionCode": "1.4.2-317"})");
    // The same installer and container are used again, so the resource is looked up at each call
    // and the failed attempt must not stand in the way.
    installer.InstallBindings(*container);
    EXPECT_EQ(container->Resolve<IVersionCodeProvider>()->VersionCode(), "1.4.2-317");
}

using AnimatorExtensionsTest = EngineTest;

TEST_F(AnimatorExtensionsTest, TheDurationIsTheStartedStatesLengthAndTheWaitEndsQuietlyWhenCancelled) {
    // The two clips have different lengths so that they can be told apart: 0.5 seconds gives 500
    // milliseconds, while reading the state before the trigger took effect would give 1000.
    auto controller = Kestrel::Engine::RuntimeAnimatorController::FromJson(R"({
      "parameters": [{"name": "Open", "type": "Trigger"}],
      "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Open", "length": 0.5}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle",
                  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Open", "clip": "Open"}],
                  "anyStateTransitions": [{"to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]}]}]})",
                                                                           "animators/Test.json", "Test");
    GameObject& object = GameObject::Create("Door");
    auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
    animator.SetRuntimeAnimatorController(controller);
    const int open = Kestrel::Engine::Animator::StringToHash("Open");

    auto duration = AnimatorExtensions::SetTriggerAndGetAnimationDuration(&animator, open);
    engine->RunFrames(2);
    ASSERT_TRUE(duration.IsCompletedSuccessfully());
    EXPECT_EQ(duration.Result(), 500);

    Kestrel::CancellationTokenSource cancel;
    auto wait = AnimatorExtensions::SetTriggerAndWait(&animator, open, cancel.Token());
    engine->RunFrames(4);
    // Still pending after four frames, so the cancellation below is what ends the wait.
    EXPECT_FALSE(wait.IsCompleted());
    cancel.Cancel();
    // Cancelling completes the task at once, without another frame, and as a success: the caller
    // sees no exception.
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Cobbleton::Helpers
