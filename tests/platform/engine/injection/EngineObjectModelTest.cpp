#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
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

class IWindowManager {
public:
    virtual ~IWindowManager() = default;
};

// Notes, in its Awake, whether its dependencies had come.
class Themed : public Component {
public:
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
        constructedAtAwake = theme != nullptr;
    }
};

class WindowManager : public Themed, public IWindowManager {};

class Price : public Component, public Di::IPoolable<int> {
public:
    void OnSpawned(int value) override {
        count = value;
        activeWhenSpawned = GetGameObject().ActiveInHierarchy();
    }
    void OnDespawned() override {}
    int count = 0;
    bool activeWhenSpawned = false;
    class Pool : public Di::ObjectMemoryPool<Price, int> {};
};

struct EngineObjectModelTest : ::testing::Test {
    Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<Theme> theme = std::make_shared<Theme>();

    EngineObjectModelTest() {
        RegisterComponent<Themed>("Themed");
        RegisterComponent<WindowManager>("WindowManager");
        RegisterComponent<Price>("Price");
        engine.emplace(RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
        container->BindInstance(theme);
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
        container->SetHierarchyRoot(EngineObjectModel::ObjectPtrOf(scene));
        container->Inject(EngineObjectModel::ObjectPtrOf(scene));
    });
    scenes.LoadScene("Ui");
    engine->RunFrame();
    scenes.BeforeSceneAwake().Remove(subscription);

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Themed>();
    EXPECT_TRUE(canvas->constructedAtAwake);
    EXPECT_EQ(canvas->title, "injected");  // Construct came after the file's fields

    container->Bind<IWindowManager>().FromComponentInHierarchy().AsSingle();
    const auto manager = container->Resolve<IWindowManager>();
    auto* windows = canvas->GetTransform().Find("Windows")->GetGameObject().GetComponent<WindowManager>();
    EXPECT_EQ(manager.get(), static_cast<IWindowManager*>(windows));  // found on an inactive object
    EXPECT_EQ(windows->theme, theme);
    EXPECT_EQ(windows->awakes, 0);
}

TEST_F(EngineObjectModelTest, TemplatesAreCopiedIntoTheSceneConstructedBeforeAnyComponentWakes) {
    content.Write("templates/Window.json", R"({"root": {"name": "Window", "components": [{"type": "Themed"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "Themed"}]}]}})");
    GameObject& prototype = engine->runtime.GetTemplates().Load("Window").Root();
    auto& root = GameObject::Create("Windows");

    auto instantiator = container->Resolve<Di::Instantiator>();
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
                                                         EXPECT_FALSE(object->ActiveInHierarchy());
                                                         object->GetTransform().SetPosition({3, 0, 0});
                                                     });
    auto* copy = EngineObjectModel::GameObjectOf(placed);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(3, 0, 0));
    EXPECT_EQ(copy->GetComponent<Themed>()->awakes, 1);
    EXPECT_EQ(copy->GetScene(), engine->runtime.GetSceneManager().GetActiveScene());
}

TEST_F(EngineObjectModelTest, NewComponentsOnNewObjectsAndPooledCopies) {
    container->Bind<Themed>().FromNewComponentOnNewGameObject().WithGameObjectName("UI Filter").AsSingle();
    const auto filter = container->Resolve<Themed>();
    EXPECT_EQ(filter->Name(), "UI Filter");
    EXPECT_TRUE(filter->constructedAtAwake);
    EXPECT_EQ(filter->awakes, 1);

    content.Write("templates/Price.json",
                  R"({"root": {"name": "Price", "components": [{"type": "Price"}]}})");
    GameObject& prototype = engine->runtime.GetTemplates().Load("Price").Root();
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
    EXPECT_TRUE(price->activeWhenSpawned);
    EXPECT_EQ(price->count, 7);
    engine->runtime.GetObjectModel()->SetParent(EngineObjectModel::ObjectPtrOf(*price),
                                                EngineObjectModel::ObjectPtrOf(anchor));
    pool->Despawn(price);
    EXPECT_FALSE(price->GetGameObject().ActiveSelf());
    EXPECT_EQ(price->GetTransform().Parent(), &group->GetTransform());
}

}  // namespace
}  // namespace Kestrel::Engine
