/*
 * Prefab loading and copying are checked over a real engine runtime, from two sources: templates
 * delivered by the content system, and templates in the engine's own resource pack. A loader turns
 * an address into a template, or a component on its root, and a factory copies that template
 * through the container so that dependencies are injected. Component types have to be registered
 * before a template names them, and the container needs the runtime's object model to create
 * engine objects. Tasks move on with frames, so the tests step the engine before reading results.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressableInstaller.h"
#include "core/addressables/AddressablePrefabFactoryInstaller.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "core/assets/AssetResourceLoader.h"
#include "core/assets/IPrefabFactory.h"
#include "core/assets/PrefabFactoryInstaller.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/content/TemplateProvider.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using AddressableAssets::Testing::FailureAs;
using Engine::EngineObjectModel;
using Engine::GameObject;

// Bound as one instance, so a test can compare pointers to see that the injected object is the
// bound one.
struct Palette {
    std::string color = "teal";
};

// Notes whether its dependency had come when it woke.
class Window : public Engine::Component {
public:
    // The parameter is the request for a palette: the container supplies it when it injects a
    // copy.
    void Construct(std::shared_ptr<Palette> injected) { palette = std::move(injected); }
    std::shared_ptr<Palette> palette;
    bool constructedAtAwake = false;

private:
    // The flag records the moment of waking. Looking at the palette afterwards could not tell an
    // early injection from a late one.
    void Awake() override { constructedAtAwake = palette != nullptr; }
};
// Sits on the child in the template below, which makes it the component that the root lacks.
class Badge : public Engine::Component {};

// Templates delivered by the content system, loaded by the addressable loader and copied through
// the container, over a real engine runtime.
class PrefabFactoryTest : public testing::Test {
protected:
    PrefabFactoryTest() {
        // The template text names its components as strings, and these registrations tie the
        // strings to classes.
        Engine::RegisterComponent<Window>("Window");
        Engine::RegisterComponent<Badge>("Badge");
        folder.AddBundle("ui");
        folder.AddEntry("Ui/Window", "Template", "ui", "Window.json",
                        R"({"root": {"name": "Window", "components": [{"type": "Window"}],
                            "children": [{"name": "Title", "components": [{"type": "Badge"}]}]}})");
        folder.Publish();
        // Connects "Template" entries of the content system to this runtime's template library.
        Engine::RegisterTemplateProvider(content->Providers(), engine.runtime);
        // Failures provoked by the tests are read from the tasks themselves, so no handler is
        // given.
        content->SetFailedOperationHandler(nullptr);

        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->BindInstance(palette);
        container->Bind<Content::IContentSystem>().FromInstance(content).AsSingle();
        container->Bind<IClientLogger>().FromInstance(
            std::make_shared<AddressableAssets::Testing::RecordingClientLogger>());
        container->Bind<AddressableAssets::IDownloadReport>().FromInstance(
            std::make_shared<AddressableAssets::Testing::RecordingDownloadReport>());
        container->Install<AddressableAssets::AddressableInstaller>(
            std::make_shared<AddressableAssets::Settings::AddressableSettings>());
        container->Install<AddressableAssets::AddressablePrefabFactoryInstaller>();
        // Starting comes after the last installer and hands the container the same loop that
        // RunFrame() drives.
        container->Start(&engine.frames.loop);
    }
    ~PrefabFactoryTest() override { container->Teardown(); }

    template <class T>
    bool Finish(const Task<T>& task) {
        // Gives up after 100 frames, so a stuck task fails the test instead of hanging it. A
        // failed or cancelled task counts as finished.
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
            engine.RunFrame();
        }
        return task.IsCompleted();
    }

    // Declared before the content system, which is built on this engine's loop and has to be gone
    // before the engine is.
    Kestrel::Testing::EngineHarness engine;
    Content::Testing::ContentFolder folder;
    // No address and no web service are given, because the single bundle is local.
    std::shared_ptr<Content::ContentSystem> content = std::make_shared<Content::ContentSystem>(
        engine.frames.loop, Content::ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, nullptr);
    std::shared_ptr<Palette> palette = std::make_shared<Palette>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

// Asks for one address as three types. The loads share one template, and the type decides which
// part of it is returned.
TEST_F(PrefabFactoryTest, ComponentTypesLoadAsTheTemplateThatCarriesThem) {
    auto loader = container->Resolve<IAssetLoader>();
    auto window = loader->LoadAsync<Window>("Ui/Window");
    auto root = loader->LoadAsync<GameObject>("Ui/Window");
    auto badge = loader->LoadAsync<Badge>("Ui/Window");  // only below the root
    // The load started last is the one waited for; the checks below then require the others to
    // have finished as well.
    ASSERT_TRUE(Finish(badge));
    ASSERT_TRUE(window.IsCompletedSuccessfully());
    ASSERT_NE(window.Result(), nullptr);
    EXPECT_EQ(&window.Result()->GetGameObject(), root.Result().get());
    EXPECT_EQ(root.Result()->Name(), "Window");
    ASSERT_TRUE(badge.IsCompletedSuccessfully());
    // A component missing from the root gives a successful null, even though a child carries it:
    // the lookup does not go below the root.
    EXPECT_EQ(badge.Result(), nullptr);
    EXPECT_EQ(engine.runtime.GetTemplates().Count(), 1u);
    // The factory and the loader are one each, however often they are asked for.
    EXPECT_EQ(container->Resolve<IAssetLoader>(), loader);
    EXPECT_EQ(container->Resolve<IPrefabFactory>(), container->Resolve<IPrefabFactory>());
}

TEST_F(PrefabFactoryTest, ACopyIsMadeUnderItsParentAndInjectedBeforeItWakes) {
    auto& parent = GameObject::Create("Windows");
    auto factory = container->Resolve<IPrefabFactory>();
    // The parent is passed as a shared pointer obtained from the object model, since Create
    // returns a reference.
    auto create = factory->CreateAsync<Window>("Ui/Window", EngineObjectModel::ObjectPtrOf(parent));
    ASSERT_TRUE(Finish(create));
    ASSERT_TRUE(create.IsCompletedSuccessfully());
    const std::shared_ptr<Window> made = create.Result();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->constructedAtAwake);
    EXPECT_EQ(made->palette, palette);
    EXPECT_EQ(made->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(made->Name(), "Window(Clone)");
    // The template itself stays uninjected. If the palette went into it, later copies would start
    // with a dependency they were never given.
    EXPECT_EQ(engine.runtime.GetTemplates().Find("Ui/Window")->Root().GetComponent<Window>()->palette,
              nullptr);

    // The loader's null for a missing component becomes a failure here, because there is nothing
    // to copy.
    auto lacking = factory->CreateAsync<Badge>("Ui/Window", nullptr);
    ASSERT_TRUE(Finish(lacking));
    EXPECT_NE(FailureAs<ArgumentNullException>(lacking), nullptr);

    CancellationTokenSource source;
    // Cancelled before the call, so the factory has to notice the token without help from a later
    // event.
    source.Cancel();
    auto canceled = factory->CreateAsync<Window>("Ui/Window", nullptr, source.Token());
    ASSERT_TRUE(Finish(canceled));
    EXPECT_TRUE(canceled.IsCanceled());
    // The made window hangs below the parent and is no root. A second root would be a copy left
    // over from the failed or the cancelled call.
    EXPECT_EQ(engine.runtime.GetSceneManager().GetActiveScene().RootCount(), 1);  // only the parent
}

// Uses no fixture: the templates come from the engine's pack folder, and no content system or
// addressable settings are bound.
TEST(AssetResourceLoaderTest, BuiltInResourcesAreTheTemplatesOfThePack) {
    Engine::RegisterComponent<Window>("Window");
    Content::Testing::ContentFolder pack;
    // The address is the path below "templates" without its extension, so this file answers to
    // "Props/Window". It is written before the engine is built on the folder.
    pack.WriteFile("templates/Props/Window.json",
                   R"({"root": {"name": "Window", "components": [{"type": "Window"}]}})");
    Kestrel::Testing::EngineHarness engine(Engine::RuntimeOptions{pack.root});
    auto container = Di::Container::Create();
    container->SetObjectModel(engine.runtime.GetObjectModel());
    container->BindInstance(std::make_shared<Palette>());
    container->Install<ResourcePrefabFactoryInstaller>();
    auto loader = container->Resolve<IAssetLoader>();

    // The six loads cover a present and a missing template for three types. A missing one gives
    // null for a game object or a text, but a failure for a component. A present template asked
    // for as text fails as a wrong cast.
    auto window = loader->LoadAsync<Window>("Props/Window");
    auto root = loader->LoadAsync<GameObject>("Props/Window");
    auto missingRoot = loader->LoadAsync<GameObject>("Props/Door");
    auto missingWindow = loader->LoadAsync<Window>("Props/Door");
    auto notText = loader->LoadAsync<Content::TextAsset>("Props/Window");
    auto noText = loader->LoadAsync<Content::TextAsset>("Props/Door");
    // One frame is enough for the six loads together.
    engine.RunFrame();
    ASSERT_TRUE(window.IsCompletedSuccessfully());
    EXPECT_NE(window.Result(), nullptr);
    EXPECT_EQ(root.Result()->Name(), "Window");
    EXPECT_EQ(missingRoot.Result(), nullptr);
    EXPECT_NE(FailureAs<KeyNotFoundException>(missingWindow), nullptr);
    EXPECT_NE(FailureAs<InvalidCastException>(notText), nullptr);
    EXPECT_EQ(noText.Result(), nullptr);

    auto made = container->Resolve<IPrefabFactory>()->CreateAsync<Window>("Props/Window");
    engine.RunFrame();
    ASSERT_TRUE(made.IsCompletedSuccessfully());
    // The injection order holds for this source as well, as the factory is bound by a different
    // installer.
    EXPECT_TRUE(made.Result()->constructedAtAwake);
    // Torn down by hand while the engine still exists, since no fixture does it here.
    container->Teardown();
}

}  // namespace
}  // namespace Kestrel
