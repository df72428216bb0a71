/*
 * Runs the dependency container against live engine objects through the runtime's object model.
 * Each path that brings objects to life is covered: a loaded scene, a template, a new object, a
 * pool and a copy of a live object. The recurring rule is the order: fields are filled in, then
 * Construct is called, and only then does Awake run, which the helper components record about
 * themselves. Inactive objects are injected as well but do not wake. The fixture registers the
 * component types, starts the engine and binds one theme and one string that the injected
 * components receive.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;

struct Theme {
    std::string color = "teal";
};

// Not a component itself, so it can be resolved only by finding a component that also implements
// it.
class IWindowManager {
public:
    virtual ~IWindowManager() = default;
};

// Notes, in its Awake, whether its dependencies had come.
class Themed : public Component {
public:
    // The title is also a field that a file can set; since this call comes after the file is read,
    // the injected text wins.
    void Construct(std::shared_ptr<Theme> injected, std::string text) {
        theme = std::move(injected);
        title = std::move(text);
    }
    static void DeclareFields(FieldList<Themed>& fields) { fields.Add("title", &Themed::title); }

    std::shared_ptr<Theme> theme;
    std::string title;
    bool constructedAtAwake = false;
    int awakes = 0;

private:
    void Awake() override {
        ++awakes;
        // The theme is set only by Construct, so a non-null value here proves that injection came
        // before waking.
        constructedAtAwake = theme != nullptr;
    }
};

// Inherits Construct and Awake from its first base, so it is injected and counted like any other
// Themed.
class WindowManager : public Themed, public IWindowManager {};

class Price : public Component, public Di::IPoolable<int> {
public:
    void OnSpawned(int value) override {
        count = value;
        // Noted inside the callback to show that the pool activates the object before it calls
        // OnSpawned.
        activeWhenSpawned = GetGameObject().ActiveInHierarchy();
    }
    void OnDespawned() override {}
    int count = 0;
    bool activeWhenSpawned = false;
    class Pool : public Di::ObjectMemoryPool<Price, int> {};
};

// Editor fields of every kind a copy maps: references into and out of the copied tree, a list of
// them, a plain value.
class Linker final : public Component {
public:
    // This list serves both reading from a file and copying a live object; a member left out of it
    // starts from its default in a copy.
    static void DeclareFields(FieldList<Linker>& fields) {
        fields.Add("inside", &Linker::inside)
            .Add("outside", &Linker::outside)
            .Add("points", &Linker::points)
            .Add("themed", &Linker::themed)
            .Add("count", &Linker::count);
    }
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> points;
    Ref<Themed> themed;
    int count = 0;
    // Not an editor field: a copy starts without it.
    int awakeSeen = 0;

private:
    void Awake() override { ++awakeSeen; }
};

struct EngineObjectModelTest : ::testing::Test {
    Testing::TempFolder content;
    // Optional, so that the constructor can register the component types before the engine is
    // built.
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<Theme> theme = std::make_shared<Theme>();

    EngineObjectModelTest() {
        RegisterComponent<Themed>("Themed");
        RegisterComponent<WindowManager>("WindowManager");
        RegisterComponent<Price>("Price");
        RegisterComponent<Linker>("Linker");
        engine.emplace(RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
        container->BindInstance(theme);
        // The string that Construct receives when the caller passes none of its own.
        container->BindInstance(std::string("injected"));
    }
    ~EngineObjectModelTest() override {
        // The container goes before the runtime it reaches through the object model.
        container->Teardown();
    }
};

TEST_F(EngineObjectModelTest, ALoadedSceneIsInjectedBeforeItAwakesAndServesHierarchyBindings) {
    content.Write("scenes/Ui.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Themed", "fields": {"title": "canvas"}}],
         "children": [{"name": "Windows", "active": false, "components": [{"type": "WindowManager"}]}]}]})");
    auto& scenes = engine->runtime.GetSceneManager();
    // What a scene context does: inject the scene's components before they wake.
    const auto subscription = scenes.BeforeSceneAwake().Add([this](Scene scene) {
        // The root is remembered for bindings that search the hierarchy, such as the one made
        // further down after the scene has loaded.
        container->SetHierarchyRoot(EngineObjectModel::ObjectPtrOf(scene));
        container->Inject(EngineObjectModel::ObjectPtrOf(scene));
    });
    scenes.LoadScene("Ui");
    engine->RunFrame();
    // The callback refers to this fixture and would otherwise inject the scenes of later loads
    // too.
    scenes.BeforeSceneAwake().Remove(subscription);

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Themed>();
    EXPECT_TRUE(canvas->constructedAtAwake);
    EXPECT_EQ(canvas->title, "injected");  // Construct came after the file's fields

    container->Bind<IWindowManager>().FromComponentInHierarchy().AsSingle();
    const auto manager = container->Resolve<IWindowManager>();
    auto* windows = canvas->GetTransform().Find("Windows")->GetGameObject().GetComponent<WindowManager>();
    // The class has two bases, so the cast gives the address of its interface part, the one the
    // container hands out.
    EXPECT_EQ(manager.get(), static_cast<IWindowManager*>(windows));  // found on an inactive object
    EXPECT_EQ(windows->theme, theme);
    // Injected but never woken: its object has been inactive since the load.
    EXPECT_EQ(windows->awakes, 0);
}

TEST_F(EngineObjectModelTest, TemplatesAreCopiedIntoTheSceneConstructedBeforeAnyComponentWakes) {
    content.Write("templates/Window.json", R"({"root": {"name": "Window", "components": [{"type": "Themed"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "Themed"}]}]}})");
    GameObject& prototype = engine->runtime.GetTemplates().Load("Window").Root();
    auto& root = GameObject::Create("Windows");

    auto instantiator = container->Resolve<Di::Instantiator>();
    // The extra string takes the place of the bound "injected" for Construct, while the theme
    // still comes from the container.
    const auto themed = instantiator->InstantiatePrefabForComponent<Themed>(
        EngineObjectModel::ObjectPtrOf(prototype), EngineObjectModel::ObjectPtrOf(root),
        std::string("title"));
    EXPECT_EQ(themed->title, "title");
    EXPECT_TRUE(themed->constructedAtAwake);
    EXPECT_EQ(themed->GetTransform().Parent(), &root.GetTransform());
    auto* hidden = themed->GetTransform().Find("Hidden")->GetGameObject().GetComponent<Themed>();
    EXPECT_EQ(hidden->theme, theme);  // inactive objects get their dependencies too
    EXPECT_EQ(hidden->awakes, 0);
    EXPECT_EQ(prototype.GetComponent<Themed>()->theme, nullptr);  // the template is untouched

    // The container's placing step runs on the held copy.
    const auto placed = container->InstantiatePrefab(EngineObjectModel::ObjectPtrOf(prototype), nullptr,
                                                     [](const Di::ObjectPtr& copy) {
                                                         auto* object = EngineObjectModel::GameObjectOf(copy);
                                                         // The copy is kept inactive while this callback
                                                         // runs, so its position is set before any Awake can
                                                         // see it.
                                                         EXPECT_FALSE(object->ActiveInHierarchy());
                                                         object->GetTransform().SetPosition({3, 0, 0});
                                                     });
    auto* copy = EngineObjectModel::GameObjectOf(placed);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(3, 0, 0));
    // Letting the held copy go wakes it exactly once.
    EXPECT_EQ(copy->GetComponent<Themed>()->awakes, 1);
    // Without a parent the copy lands in the active scene.
    EXPECT_EQ(copy->GetScene(), engine->runtime.GetSceneManager().GetActiveScene());
}

TEST_F(EngineObjectModelTest, NewComponentsOnNewObjectsAndPooledCopies) {
    // Nothing exists yet: the object is created, named, injected and woken by the Resolve that
    // follows.
    container->Bind<Themed>().FromNewComponentOnNewGameObject().WithGameObjectName("UI Filter").AsSingle();
    const auto filter = container->Resolve<Themed>();
    EXPECT_EQ(filter->Name(), "UI Filter");
    EXPECT_TRUE(filter->constructedAtAwake);
    EXPECT_EQ(filter->awakes, 1);

    content.Write("templates/Price.json",
                  R"({"root": {"name": "Price", "components": [{"type": "Price"}]}})");
    GameObject& prototype = engine->runtime.GetTemplates().Load("Price").Root();
    // Resolving the pool makes the two initial copies, inactive, under a group whose path is
    // created as nested objects.
    container->BindMemoryPool<Price::Pool>()
        .WithInitialSize(2)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(prototype))
        .UnderTransformGroup("Pools/Prices");
    const auto pool = container->Resolve<Price::Pool>();
    GameObject* group = GameObject::Find("Pools/Prices");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetTransform().ChildCount(), 2);
    EXPECT_FALSE(group->GetTransform().GetChild(0).GetGameObject().ActiveSelf());

    auto& anchor = GameObject::Create("Anchor");
    const auto price = pool->Spawn(7);
    // The 7 given to Spawn arrives in OnSpawned, by which time the object is active.
    EXPECT_TRUE(price->activeWhenSpawned);
    EXPECT_EQ(price->count, 7);
    // Moves the object out of the pool's group, so the check after Despawn shows that the pool
    // itself puts it back.
    engine->runtime.GetObjectModel()->SetParent(EngineObjectModel::ObjectPtrOf(*price),
                                                EngineObjectModel::ObjectPtrOf(anchor));
    pool->Despawn(price);
    EXPECT_FALSE(price->GetGameObject().ActiveSelf());
    EXPECT_EQ(price->GetTransform().Parent(), &group->GetTransform());
}

TEST_F(EngineObjectModelTest, ALiveObjectIsCopiedAsItIsNowWithReferencesIntoTheCopyAndInjectedBeforeItWakes) {
    // The ids exist only for references within the file: 1 is the object outside Site, 2 the
    // Balloon child and 3 its Themed component. The points list mixes one target inside the copied
    // tree with one outside it.
    content.Write("scenes/Live.json", R"({"objects": [
        {"name": "Elsewhere", "id": 1},
        {"name": "Site", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 2]}},
            {"type": "Linker", "fields": {"inside": {"ref": 2}, "outside": {"ref": 1}, "themed": {"ref": 3},
                                          "points": [{"ref": 2}, {"ref": 1}], "count": 1}}],
         "children": [
            {"name": "Balloon", "id": 2, "components": [{"type": "Themed", "id": 3, "enabled": false}]},
            {"name": "Hidden", "active": false, "layer": 5, "components": [{"type": "Themed"}]}]}]})");
    engine->runtime.GetSceneManager().LoadScene("Live");
    engine->RunFrame();
    GameObject& site = *GameObject::Find("Site");
    auto& linker = *site.GetComponent<Linker>();
    // Changed since the file was read: the copy takes what is there now.
    linker.count = 9;
    // Becomes the third child, after Balloon and Hidden, though the file knows nothing of it.
    auto& added = GameObject::Create("Added", &site.GetTransform());
    added.AddComponent<Themed>();
    site.GetTransform().SetLocalScale({2, 2, 2});

    // The same call that copies a template takes a live object here.
    const auto root = container->InstantiatePrefab(EngineObjectModel::ObjectPtrOf(site));
    GameObject& copy = *EngineObjectModel::GameObjectOf(root);
    EXPECT_EQ(copy.Name(), "Site(Clone)");
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(copy.GetTransform().ChildCount(), 3);
    GameObject& balloon = copy.GetTransform().GetChild(0).GetGameObject();
    GameObject& hidden = copy.GetTransform().GetChild(1).GetGameObject();
    EXPECT_EQ(balloon.Name(), "Balloon");
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_EQ(hidden.Layer(), 5);
    EXPECT_EQ(copy.GetTransform().GetChild(2).GetGameObject().Name(), "Added");

    // Fields read through setters are copied as well.
    auto* collider = copy.GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_EQ(collider->Size(), Vector3(2, 1, 2));

    auto& copied = *copy.GetComponent<Linker>();
    // The live value of 9, not the 1 from the file.
    EXPECT_EQ(copied.count, 9);
    // The original has already counted its own Awake; had the copy inherited that, its count would
    // be 2.
    EXPECT_EQ(copied.awakeSeen, 1);
    // A reference to something inside the copied tree is turned to its counterpart in the copy;
    // one that leads outside, like the next, keeps its target. The list follows the same rule for
    // each element.
    EXPECT_EQ(copied.inside.Get(), &balloon);
    EXPECT_EQ(copied.outside.Get(), linker.outside.Get());
    ASSERT_EQ(copied.points.size(), 2u);
    EXPECT_EQ(copied.points[0].Get(), &balloon.GetTransform());
    EXPECT_EQ(copied.points[1].Get(), linker.points[1].Get());
    EXPECT_EQ(copied.themed.Get(), balloon.GetComponent<Themed>());
    EXPECT_FALSE(balloon.GetComponent<Themed>()->Enabled());

    // Every component of the copy, the inactive ones too, had its dependencies before waking.
    std::vector<Themed*> themed;
    // The flag includes inactive objects, which gives three: Balloon, Hidden and Added.
    copy.GetComponentsInChildren(themed, true);
    ASSERT_EQ(themed.size(), 3u);
    for (Themed* component : themed) {
        EXPECT_EQ(component->theme, theme);
    }
    // Added is the child to ask, being active and enabled; Hidden is inactive and has not woken.
    EXPECT_TRUE(copy.GetTransform().GetChild(2).GetGameObject().GetComponent<Themed>()->constructedAtAwake);
    // The original is left as it was.
    EXPECT_EQ(linker.inside.Get(), &site.GetTransform().GetChild(0).GetGameObject());
}

TEST_F(EngineObjectModelTest, ALiveObjectThatCannotBeCopiedThrows) {
    // A component type that was never registered, so the copy cannot be made from a registration.
    struct Unregistered final : Component {};
    auto& object = GameObject::Create("Odd");
    object.AddComponent<Unregistered>();
    EXPECT_THROW(Instantiate(object), ArgumentException);
    auto& gone = GameObject::Create("Gone");
    Object::DestroyImmediate(&gone);
    // An object that has already been destroyed is refused with the same exception.
    EXPECT_THROW(Instantiate(gone), ArgumentException);
    // A frame is run so that a half-made copy, had one been left behind, would have had time to
    // appear.
    engine->RunFrame();
    EXPECT_EQ(GameObject::Find("Odd(Clone)"), nullptr);
}

}  // namespace
}  // namespace Kestrel::Engine
