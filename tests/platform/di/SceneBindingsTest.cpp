/*
 * Checks how a container finds, creates, copies and injects components in a scene, with the
 * in-memory object model in the engine's place. The fixture registers the injection methods and
 * gives the container the model, the scene as its search root and one shared theme. Each test then
 * builds a tree, resolves or instantiates from it, and looks at the components and the model's
 * log. Filter, Badge and VersionWidget count as constructed once they have a theme, so
 * constructedWhenAwake tells whether injection came before waking.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeObjectModel.h"
#include "platform/di/Construct.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"

namespace Kestrel::Di {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Testing::FakeComponentOf;
using Testing::FakeGameObject;
using Testing::FakeObjectModel;
using ::testing::HasSubstr;

// Not a component type itself, so finding it in the scene means asking each component whether it
// also implements this interface.
struct IPopupMessage {
    virtual ~IPopupMessage() = default;
};
struct Popup : FakeComponentOf<Popup>, IPopupMessage {};
struct GameSubSystems : FakeComponentOf<GameSubSystems> {};

struct Theme {
    std::string color;
};

// A component that receives its dependencies through Construct.
struct Filter : FakeComponentOf<Filter> {
    // The theme comes from the container's binding; the title comes from the arguments given with
    // the binding or the instantiation.
    void Construct(std::shared_ptr<Theme> theme, std::string title) {
        this->theme = std::move(theme);
        this->title = std::move(title);
    }
    // The theme starts out null and only Construct sets it, so a theme proves that injection has
    // happened.
    bool IsConstructed() const override { return theme != nullptr; }
    std::shared_ptr<Theme> theme;
    std::string title;
};
struct Badge : FakeComponentOf<Badge> {
    void Construct(std::shared_ptr<Theme> theme) { this->theme = std::move(theme); }
    bool IsConstructed() const override { return theme != nullptr; }
    std::shared_ptr<Theme> theme;
};

// A component whose injection method has another name; its Construct is not the container's.
struct VersionWidget : FakeComponentOf<VersionWidget> {
    void Constructor(std::shared_ptr<Theme> theme, int version) {
        this->theme = std::move(theme);
        this->version = version;
    }
    // Leaves a mark if it is ever called, since the container should use only the method named
    // below.
    void Construct(std::shared_ptr<Theme>) { constructCalled = true; }
    using InjectionMethod = Method<&VersionWidget::Constructor>;
    bool IsConstructed() const override { return theme != nullptr; }
    std::shared_ptr<Theme> theme;
    int version = 0;
    bool constructCalled = false;
};

class SceneBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again for every test, so registering the same type repeatedly has to be harmless.
        RegisterConstruct<Filter>();
        RegisterConstruct<Badge>();
        RegisterConstruct<Popup>();  // no Construct: nothing to register, and harmless
        RegisterConstruct<VersionWidget>();
        c->SetObjectModel(model);
        c->SetHierarchyRoot(model->scene);
        // Tests compare pointers with this theme, which shows that the bound instance arrived and
        // not a copy.
        c->BindInstance(theme);
    }

    std::shared_ptr<FakeObjectModel> model = std::make_shared<FakeObjectModel>();
    std::shared_ptr<Theme> theme = std::make_shared<Theme>(Theme{"teal"});
    std::shared_ptr<Container> c = Container::Create();
};

TEST_F(SceneBindingsTest, AComponentInTheHierarchyIsFoundOnInactiveObjectsAndByInterface) {
    // The popup's own object is active but sits under an inactive one; a search that skipped
    // inactive branches would miss it.
    auto ui = model->scene->root->AddChild("UI", false);
    auto popup = ui->AddChild("Popup")->Add<Popup>();
    auto systems = model->scene->root->AddChild("Systems", false)->Add<GameSubSystems>();
    c->Bind<IPopupMessage>().FromComponentInHierarchy().AsSingle();
    c->Bind<GameSubSystems>().FromComponentInHierarchy().AsSingle();
    // No Filter exists in the tree. Binding it is still allowed; the error comes only when it is
    // resolved.
    c->Bind<Filter>().FromComponentInHierarchy().AsSingle();

    // Popup has two bases, so its address as an IPopupMessage can differ from its address as a
    // component; the cast makes the comparison fair.
    EXPECT_EQ(c->Resolve<IPopupMessage>().get(), static_cast<IPopupMessage*>(popup.get()));
    EXPECT_EQ(c->Resolve<GameSubSystems>(), systems);
    try {
        c->Resolve<Filter>();
        // Reached only if Resolve returned instead of throwing.
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("no component of type Kestrel::Di::(anonymous namespace)::Filter"));
    }
}

TEST_F(SceneBindingsTest, AnObjectContextLooksOnlyBelowItsObject) {
    // A decoy: a search from the scene's root would meet this popup first, because Tile A was
    // added before Tile B.
    model->scene->root->AddChild("Tile A")->Add<Popup>();
    auto tileB = model->scene->root->AddChild("Tile B");
    auto popupB = tileB->AddChild("Balloon", false)->Add<Popup>();
    auto tile = c->CreateSubContainer();
    tile->SetHierarchyRoot(tileB);
    tile->Bind<Popup>().FromComponentInHierarchy().AsSingle();

    EXPECT_EQ(tile->Resolve<Popup>(), popupB);
}

TEST_F(SceneBindingsTest, ANewComponentOnANewObjectIsConstructedBeforeItWakes) {
    auto canvas = model->scene->root->AddChild("Canvas");
    c->Bind<Filter>()
        .FromNewComponentOnNewGameObject()
        .WithGameObjectName("UI Filter")
        .UnderTransform(canvas)
        .AsSingle()
        .WithArguments("filter");
    // Without a name or a parent, the object is named after its type, "Badge", and goes under the
    // scene root.
    c->Bind<Badge>().FromNewComponentOnNewGameObject().AsSingle();

    auto filter = c->Resolve<Filter>();
    auto badge = c->Resolve<Badge>();

    EXPECT_EQ(filter->theme, theme);
    EXPECT_EQ(filter->title, "filter");
    // Exactly one wake, from the release. A second would mean the object was released twice.
    EXPECT_EQ(filter->awakeCount, 1);
    EXPECT_TRUE(filter->constructedWhenAwake);
    EXPECT_EQ(filter->gameObject.lock()->parent.lock(), canvas);
    // Each object is created and released before the next one begins, and the lookups and
    // injection between those steps leave no entry.
    EXPECT_THAT(model->log, ElementsAre("create UI Filter under Canvas", "release UI Filter",
                                        "create Badge under (scene)", "release Badge"));
    EXPECT_EQ(c->Resolve<Filter>(), filter);
    EXPECT_EQ(badge->gameObject.lock()->name, "Badge");
}

TEST_F(SceneBindingsTest, AComponentIsInjectedThroughTheMethodItNames) {
    // No int is bound yet, so the 12 fills the version while the theme comes from the container.
    c->Bind<VersionWidget>().FromNewComponentOnNewGameObject().AsSingle().WithArguments(12);
    auto made = c->Resolve<VersionWidget>();
    EXPECT_EQ(made->theme, theme);
    EXPECT_EQ(made->version, 12);
    EXPECT_TRUE(made->constructedWhenAwake);

    // In a loaded scene too.
    auto found = model->scene->root->AddChild("Version")->Add<VersionWidget>();
    // Inject is given no arguments, so the version now needs a binding. The first widget was made
    // earlier and keeps its 12.
    c->BindInstance(3);
    c->Inject(model->scene);
    EXPECT_EQ(found->version, 3);
    EXPECT_FALSE(made->constructCalled || found->constructCalled);
}

TEST_F(SceneBindingsTest, InstantiatingATemplateConstructsEveryComponentOfTheCopyBeforeAnyWakes) {
    auto prefab = FakeObjectModel::MakeTemplate("Window");
    prefab->Add<Filter>();
    // The two badges differ only in their object's active flag: both must be injected, but only
    // the one on "Shown" may wake.
    prefab->AddChild("Hidden", false)->Add<Badge>();
    prefab->AddChild("Shown")->Add<Badge>();
    auto root = model->scene->root->AddChild("Windows");

    auto filter = c->InstantiatePrefabForComponent<Filter>(prefab, root, std::string("title"));

    auto copy = filter->gameObject.lock();
    ASSERT_NE(copy, prefab);
    EXPECT_EQ(copy->parent.lock(), root);
    EXPECT_EQ(filter->title, "title");
    EXPECT_TRUE(filter->constructedWhenAwake);
    // Copies keep the order of children, so index 0 is "Hidden" and index 1 is "Shown".
    auto hidden = std::static_pointer_cast<Badge>(copy->children[0]->components[0]);
    auto shown = std::static_pointer_cast<Badge>(copy->children[1]->components[0]);
    EXPECT_EQ(hidden->theme, theme);  // inactive objects get their dependencies too
    EXPECT_EQ(hidden->awakeCount, 0);
    EXPECT_EQ(shown->awakeCount, 1);
    EXPECT_TRUE(shown->constructedWhenAwake);
    // Injection must reach the copy alone; a theme here would be passed on to every later copy.
    EXPECT_EQ(std::static_pointer_cast<Filter>(prefab->components[0])->theme,
              nullptr);  // the template is untouched
}

TEST_F(SceneBindingsTest, InstantiatingFailsForATemplateWithoutTheComponentAndLeavesNoCopy) {
    auto prefab = FakeObjectModel::MakeTemplate("Plain");
    prefab->Add<Badge>();
    auto instantiator = c->Resolve<Instantiator>();

    // The missing Filter shows only after the copy was made, hence the "destroy Plain" entry. With
    // no parent given the copy went under the scene root, so an empty root proves it is gone.
    EXPECT_THROW(instantiator->InstantiatePrefabForComponent<Filter>(prefab, nullptr),
                 InvalidOperationException);
    EXPECT_THAT(model->log, Contains("destroy Plain"));
    EXPECT_TRUE(model->scene->root->children.empty());

    // Arguments go to the asked component's Construct; one that fills nothing is an error.
    try {
        // Badge's Construct takes only a theme, so the 42 has no parameter to go to.
        instantiator->InstantiatePrefabForComponent<Badge>(prefab, nullptr, 42);
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("argument of type int"));
    }
    EXPECT_TRUE(model->scene->root->children.empty());
}

TEST_F(SceneBindingsTest, ACopyIsPlacedBeforeItsComponentsWake) {
    auto prefab = FakeObjectModel::MakeTemplate("Pickup");
    auto badge = prefab->Add<Badge>();
    std::shared_ptr<Badge> copy;
    // The callback gets the finished copy before it is released, which is why the wake count
    // inside is still 0 and is 1 after the call returns.
    auto root = c->InstantiatePrefab(prefab, nullptr, [&copy](const ObjectPtr& placed) {
        copy = std::static_pointer_cast<Badge>(FakeObjectModel::GameObjectOf(placed)->components[0]);
        EXPECT_EQ(copy->awakeCount, 0);
    });
    // Also proves that the callback ran, since nothing else sets this pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, badge);
    EXPECT_EQ(copy->awakeCount, 1);
    EXPECT_TRUE(copy->constructedWhenAwake);
    EXPECT_EQ(FakeObjectModel::GameObjectOf(root), copy->gameObject.lock().get());
}

TEST_F(SceneBindingsTest, InjectingALoadedSceneConstructsEachComponent) {
    // The object is inactive and was never made by the container; injecting the scene must reach
    // it all the same.
    auto badge = model->scene->root->AddChild("Hud", false)->Add<Badge>();
    c->Inject(model->scene);
    EXPECT_EQ(badge->theme, theme);
}

}  // namespace
}  // namespace Kestrel::Di
