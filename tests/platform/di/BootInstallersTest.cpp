// The boot scene's installers, rebuilt with stand-in services: sub-containers that keep their
// services private, a contract published into the parent of the installer's container, a non-lazy
// initializable that starts everything, and a container tree that is torn down and built again.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeObjectModel.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/Instantiator.h"
#include "support/FrameHarness.h"

namespace Kestrel::Di {
namespace {

using Testing::FakeComponentOf;
using Testing::FakeObjectModel;

// Shared by all tests of this file and written by Bootstrap, so SetUp has to clear it. Its order
// shows when the container started and disposed the object.
std::vector<std::string> events;

// Stand-ins, each just enough to show who received what.
struct PingServiceSettings {
    std::string url;
};
struct NetworkClientSettings {
    int retries = 0;
};
struct LocalizationPreloadingSettings {
    std::string locale;
};
struct ShaderPreloadingSettings {
    int variants = 0;
};
struct IJsonConverter {
    virtual ~IJsonConverter() = default;
    virtual std::string Name() = 0;
};
struct PingServiceJsonConverter : IJsonConverter {
    // The text identifies this converter when the test asks a network client which one it was
    // given.
    std::string Name() override { return "ping converter"; }
};
struct INetworkClient {
    virtual ~INetworkClient() = default;
    virtual std::string Converter() = 0;
};
// Dependencies lists what the constructor takes, in the same order; the container reads the list
// to find each argument. The settings are asked for by value, the converter as a shared pointer.
struct NetworkClient : INetworkClient {
    using Dependencies = Inject<std::shared_ptr<IJsonConverter>, NetworkClientSettings>;
    NetworkClient(std::shared_ptr<IJsonConverter> converter, NetworkClientSettings settings)
        : converter(std::move(converter)), settings(settings) {}
    std::string Converter() override { return converter->Name(); }
    std::shared_ptr<IJsonConverter> converter;
    NetworkClientSettings settings;
};
struct IPingServiceUrlResolver {
    virtual ~IPingServiceUrlResolver() = default;
};
struct PingServiceUrlResolver : IPingServiceUrlResolver {
    using Dependencies = Inject<PingServiceSettings>;
    explicit PingServiceUrlResolver(PingServiceSettings settings) : settings(std::move(settings)) {}
    PingServiceSettings settings;
};
struct IPingService {
    virtual ~IPingService() = default;
};
// Keeps both collaborators reachable, so a test can walk from the ping to the URL and to the
// client's converter.
struct PingService : IPingService {
    using Dependencies = Inject<std::shared_ptr<IPingServiceUrlResolver>, std::shared_ptr<INetworkClient>>;
    PingService(std::shared_ptr<IPingServiceUrlResolver> resolver, std::shared_ptr<INetworkClient> client)
        : resolver(std::move(resolver)), client(std::move(client)) {}
    std::shared_ptr<IPingServiceUrlResolver> resolver;
    std::shared_ptr<INetworkClient> client;
};
struct IErrorHandler {
    virtual ~IErrorHandler() = default;
};
struct ConnectionErrorHandler : IErrorHandler {};
struct IReloadingLocker {
    virtual ~IReloadingLocker() = default;
};
struct ReloadingLocker : IReloadingLocker {};
struct ILocalizationPreloader {
    virtual ~ILocalizationPreloader() = default;
};
struct LocalizationPreloader : ILocalizationPreloader {
    using Dependencies = Inject<LocalizationPreloadingSettings>;
    explicit LocalizationPreloader(LocalizationPreloadingSettings settings) : settings(std::move(settings)) {}
    LocalizationPreloadingSettings settings;
};
struct IShaderPreloader {
    virtual ~IShaderPreloader() = default;
};
struct ShaderPreloader : IShaderPreloader {
    using Dependencies = Inject<ShaderPreloadingSettings>;
    explicit ShaderPreloader(ShaderPreloadingSettings settings) : settings(settings) {}
    ShaderPreloadingSettings settings;
};
// Asks for a bare string. No installer binds one, so it has to come from WithArguments in the
// binding.
struct PersistentStorageManager {
    using Dependencies = Inject<std::string>;
    explicit PersistentStorageManager(std::string directory) : directory(std::move(directory)) {}
    std::string directory;
};
// The root of the start-up graph: resolving it pulls in its five collaborators. Interfaces lists
// the contracts that BindInterfacesTo and BindInterfacesAndSelfTo publish when the statement names
// none itself.
struct Bootstrap : IInitializable, IDisposable {
    using Interfaces = Types<IInitializable, IDisposable>;
    using Dependencies = Inject<std::shared_ptr<ILocalizationPreloader>, std::shared_ptr<IShaderPreloader>,
                                std::shared_ptr<PersistentStorageManager>, std::shared_ptr<IPingService>,
                                std::shared_ptr<IReloadingLocker>>;
    Bootstrap(std::shared_ptr<ILocalizationPreloader> localization, std::shared_ptr<IShaderPreloader> shaders,
              std::shared_ptr<PersistentStorageManager> storage, std::shared_ptr<IPingService> ping,
              std::shared_ptr<IReloadingLocker> locker)
        : localization(std::move(localization)),
          shaders(std::move(shaders)),
          storage(std::move(storage)),
          ping(std::move(ping)),
          locker(std::move(locker)) {}
    // Run by the container once it has started and built the object; no test calls it directly.
    void Initialize() override { events.push_back("bootstrap started"); }
    // Run when the container tree is torn down.
    void Dispose() override { events.push_back("bootstrap disposed"); }
    std::shared_ptr<ILocalizationPreloader> localization;
    std::shared_ptr<IShaderPreloader> shaders;
    std::shared_ptr<PersistentStorageManager> storage;
    std::shared_ptr<IPingService> ping;
    std::shared_ptr<IReloadingLocker> locker;
};
struct IAssetLoader {
    virtual ~IAssetLoader() = default;
};
struct AssetLoader : IAssetLoader {};
struct IPrefabFactory {
    virtual ~IPrefabFactory() = default;
};
// The installers bind no Instantiator: the container provides one itself, tied to the container
// that builds the factory.
struct InstantiateObjectFactory : IPrefabFactory {
    using Dependencies = Inject<std::shared_ptr<IAssetLoader>, std::shared_ptr<Instantiator>>;
    InstantiateObjectFactory(std::shared_ptr<IAssetLoader> assetLoader,
                             std::shared_ptr<Instantiator> instantiator)
        : assetLoader(std::move(assetLoader)), instantiator(std::move(instantiator)) {}
    std::shared_ptr<IAssetLoader> assetLoader;
    std::shared_ptr<Instantiator> instantiator;
};
struct IWindowPathResolver {
    virtual ~IWindowPathResolver() = default;
};
struct WindowPathCache : IWindowPathResolver {};
struct IUIFilter {
    virtual ~IUIFilter() = default;
};
// A component as well as a contract, because its binding creates it on a new game object.
struct UIFilter : FakeComponentOf<UIFilter>, IUIFilter {};
struct IWindowsRoot {
    virtual ~IWindowsRoot() = default;
};
// One object that answers to two contracts, its own type and IWindowsRoot. The installer must not
// let the second contract create another.
struct WindowManager : FakeComponentOf<WindowManager>, IWindowsRoot {};
struct WindowFactory {};

// The installers, one binding per line in the order of their description.
class LocalizationInstaller final : public Installer {
public:
    explicit LocalizationInstaller(LocalizationPreloadingSettings settings) : settings(std::move(settings)) {}
    void InstallBindings(Container& c) override {
        // The settings travel as an argument of this one binding. They are not bound themselves,
        // so no other class can ask the container for them.
        c.Bind<ILocalizationPreloader>().To<LocalizationPreloader>().AsSingle().WithArguments(settings);
    }
    LocalizationPreloadingSettings settings;
};

class ShaderPreloadInstaller final : public Installer {
public:
    explicit ShaderPreloadInstaller(ShaderPreloadingSettings settings) : settings(settings) {}
    void InstallBindings(Container& c) override {
        c.Bind<IShaderPreloader>().To<ShaderPreloader>().AsSingle().WithArguments(settings);
    }
    ShaderPreloadingSettings settings;
};

class BackendNetworkClientInstaller final : public Installer {
public:
    BackendNetworkClientInstaller(std::shared_ptr<IJsonConverter> jsonConverter,
                                  NetworkClientSettings settings)
        : jsonConverter(std::move(jsonConverter)), settings(settings) {}
    void InstallBindings(Container& c) override {
        // INetworkClient is the one contract visible in c; the settings and the converter stay in
        // a sub-container that the method fills. The lambda goes through this, so the installer
        // has to be alive whenever it runs.
        c.Bind<INetworkClient>()
            .FromSubContainerResolve()
            .ByMethod([this](Container& sub) { BindNetworkClient(sub); })
            .AsSingle();
    }
    void BindNetworkClient(Container& sub) {
        // The same contract as outside, but bound in the sub-container. A request made there finds
        // this nearer binding and not the outer one, which would lead back here.
        sub.Bind<INetworkClient>().To<NetworkClient>().AsSingle();
        sub.BindInstance(settings);
        // The converter was made by whoever installed this, so each user of the installer can have
        // its own format.
        sub.Bind<IJsonConverter>().FromInstance(jsonConverter);
    }
    std::shared_ptr<IJsonConverter> jsonConverter;
    NetworkClientSettings settings;
};

class PingServiceInstaller final : public Installer {
public:
    PingServiceInstaller(PingServiceSettings pingSettings, NetworkClientSettings networkSettings)
        : pingSettings(std::move(pingSettings)), networkSettings(networkSettings) {}
    void InstallBindings(Container& c) override {
        // Holds the whole ping graph. The three contracts bound in c below are the way in; the URL
        // resolver, the settings and the network client stay inside.
        auto q = c.CreateSubContainer();
        // These bindings name q while it is still empty. That works because they resolve on
        // request, and no request comes until the installers have finished.
        c.Bind<IPingService>().FromSubContainerResolve(q).AsSingle();
        c.Bind<IErrorHandler>().FromSubContainerResolve(q).AsSingle();
        c.Bind<IReloadingLocker>().FromSubContainerResolve(q).AsSingle();
        q->BindInstance(pingSettings).AsSingle();
        q->Bind<IPingService>().To<PingService>().AsSingle();
        q->Bind<IPingServiceUrlResolver>().To<PingServiceUrlResolver>().AsSingle();
        // The interface is given here because the class declares no Interfaces list. This form
        // binds the class itself as well; the one on the next line binds only the interface.
        q->BindInterfacesAndSelfTo<ConnectionErrorHandler, IErrorHandler>().AsSingle();
        q->BindInterfacesTo<ReloadingLocker, IReloadingLocker>().AsSingle();
        // The arguments go to the installer's constructor. Its INetworkClient lands in q, where
        // PingService finds it, and is not passed on to c.
        q->Install<BackendNetworkClientInstaller>(std::make_shared<PingServiceJsonConverter>(),
                                                  networkSettings);
    }
    PingServiceSettings pingSettings;
    NetworkClientSettings networkSettings;
};

class WindowsSystemInstaller final : public Installer {
public:
    explicit WindowsSystemInstaller(std::shared_ptr<IWindowPathResolver> windowPathResolver)
        : windowPathResolver(std::move(windowPathResolver)) {}
    void InstallBindings(Container& c) override {
        // The object is made when the filter is first resolved and not while installing, so the
        // hierarchy gains "UI Filter" only then.
        c.Bind<IUIFilter>()
            .To<UIFilter>()
            .FromNewComponentOnNewGameObject()
            .WithGameObjectName("UI Filter")
            .AsSingle();
        // Looks for an existing component under the container's hierarchy root. The root has to be
        // set, and the window manager has to be in it, before this is resolved.
        c.Bind<WindowManager>().FromComponentInHierarchy().AsSingle();
        c.Bind<WindowFactory>().AsTransient();
        // Forwards to the WindowManager binding above, so both contracts give the same object and
        // no second manager is made.
        c.Bind<IWindowsRoot>().To<WindowManager>().FromResolve();
        c.Bind<IWindowPathResolver>().FromInstance(windowPathResolver).AsSingle();
    }
    std::shared_ptr<IWindowPathResolver> windowPathResolver;
};

// A scene installer: its editor fields are members.
class BootstrapInstaller final : public Installer {
public:
    // Two layers: s holds the start-up graph, and c sees a few chosen contracts of it. Nothing is
    // built here; the statements only describe the graph, and Start on the scene's container sets
    // it going.
    void InstallBindings(Container& c) override {
        auto s = c.CreateSubContainer();
        s->Install<LocalizationInstaller>(localizationPreloadingSettings);
        s->Install<ShaderPreloadInstaller>(shaderPreloadingSettings);
        // Inside s the class is also bound under its own name. The binding in c further down
        // exposes just its interfaces, so outsiders cannot ask for Bootstrap.
        s->BindInterfacesAndSelfTo<Bootstrap>().AsSingle();
        s->Bind<PersistentStorageManager>().AsSingle().WithArguments(persistentDataPath);
        // Installed into s, so the ping, error handler and locker that this installer publishes
        // become visible in s, where Bootstrap needs them, and not in c.
        s->Install<PingServiceInstaller>(pingSettings, networkSettings);
        // NonLazy is what starts the game: nobody asks for Bootstrap, so without it the object
        // would not be built at Start and Initialize would not run.
        c.BindInterfacesTo<Bootstrap>().FromSubContainerResolve(s).AsSingle().NonLazy();
        c.Bind<IPrefabFactory>().To<InstantiateObjectFactory>().AsSingle();
        c.Install<WindowsSystemInstaller>(windowPathCache);
        // Publishes the locker one level up, so the application can reach it without knowing the
        // scene. This needs a container with a parent, and the binding goes away when the scene's
        // container is torn down.
        c.Parent()->Bind<IReloadingLocker>().FromSubContainerResolve(s).AsCached();
    }

    // The values of these fields are what the first test looks for at the far ends of the graph,
    // such as 12 shader variants and 3 retries.
    LocalizationPreloadingSettings localizationPreloadingSettings{"ru"};
    ShaderPreloadingSettings shaderPreloadingSettings{12};
    NetworkClientSettings networkSettings{3};
    std::shared_ptr<IWindowPathResolver> windowPathCache = std::make_shared<WindowPathCache>();
    PingServiceSettings pingSettings{"https://ping"};
    std::string persistentDataPath = "/data/persistent";
};

// The application container above the boot scene's container.
class ProjectInstaller final : public Installer {
public:
    void InstallBindings(Container& c) override { c.Bind<IAssetLoader>().To<AssetLoader>().AsSingle(); }
};

// The application container lasts for a whole test, while scene containers come and go below it.
// One installer object serves every load, as it changes none of its fields while installing.
class BootInstallersTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // Set on the application container before anything is installed. The scene's container is
        // created below it and adds only its hierarchy root.
        app->SetObjectModel(model);
        app->Install<ProjectInstaller>();
        app->Start(&harness.loop);
    }

    // Loads the boot scene: its own container under the application's, with its installer.
    std::shared_ptr<Container> LoadBootScene() {
        // The window manager has to be in the hierarchy first, as its binding searches for an
        // existing one.
        model->scene->root->AddChild("Windows", false)->Add<WindowManager>();
        auto scene = app->CreateSubContainer();
        scene->SetHierarchyRoot(model->scene);
        scene->Install(installer);
        // Bootstrap is built and initialized in this call, so the event is already recorded when
        // the function returns.
        scene->Start(&harness.loop);
        return scene;
    }

    Testing::FrameHarness harness;
    std::shared_ptr<FakeObjectModel> model = std::make_shared<FakeObjectModel>();
    // Declared after the harness and the model, so this pointer is released before them; the
    // container was started on the harness's loop.
    std::shared_ptr<Container> app = Container::Create();
    BootstrapInstaller installer;
};

TEST_F(BootInstallersTest, TheStartUpSubContainerRunsBootstrapWithEveryCollaborator) {
    auto scene = LoadBootScene();

    // Exactly one event, and no resolve has been made yet: Start alone caused it.
    ASSERT_EQ(events, std::vector<std::string>{"bootstrap started"});
    // Bootstrap is not bound in the scene under its own name, so it is fetched through its
    // interface and cast. The cast is checked, because the list could hold another initializable.
    auto bootstrap = std::dynamic_pointer_cast<Bootstrap>(scene->ResolveAll<IInitializable>().at(0));
    ASSERT_NE(bootstrap, nullptr);
    // The unchecked casts here rely on the installers binding exactly these classes; a changed
    // binding has to be followed here.
    EXPECT_EQ(std::static_pointer_cast<LocalizationPreloader>(bootstrap->localization)->settings.locale,
              "ru");
    EXPECT_EQ(std::static_pointer_cast<ShaderPreloader>(bootstrap->shaders)->settings.variants, 12);
    EXPECT_EQ(bootstrap->storage->directory, "/data/persistent");
    auto ping = std::static_pointer_cast<PingService>(bootstrap->ping);
    EXPECT_EQ(std::static_pointer_cast<PingServiceUrlResolver>(ping->resolver)->settings.url, "https://ping");
    // The ping has a network client of its own, with the converter that writes nothing.
    EXPECT_EQ(ping->client->Converter(), "ping converter");
    EXPECT_EQ(std::static_pointer_cast<NetworkClient>(ping->client)->settings.retries, 3);
}

TEST_F(BootInstallersTest, ThePingStaysInsideTheStartUpSubContainerAndTheLockerReachesTheApplication) {
    auto scene = LoadBootScene();
    // A child of the scene, as a later stage would be, to check what is visible from below as
    // well.
    auto stage = scene->CreateSubContainer();
    auto bootstrap = std::dynamic_pointer_cast<Bootstrap>(scene->ResolveAll<IInitializable>().at(0));

    for (const auto& container : {app, scene, stage}) {
        EXPECT_FALSE(container->HasBinding<IPingService>());
        EXPECT_FALSE(container->HasBinding<IErrorHandler>());
        EXPECT_FALSE(container->HasBinding<INetworkClient>());
        // One locker from three places: the application has the binding, and the scene and the
        // stage reach it through their parents. It is the object Bootstrap holds, not a second
        // one.
        EXPECT_EQ(container->Resolve<IReloadingLocker>(), bootstrap->locker);
    }
    // Inside the start-up sub-container the class is bound under its own name; that binding does
    // not show here.
    EXPECT_FALSE(scene->HasBinding<Bootstrap>());
}

TEST_F(BootInstallersTest, TheSceneGetsItsWindowSystemAndTemplateFactory) {
    auto scene = LoadBootScene();

    auto factory = std::static_pointer_cast<InstantiateObjectFactory>(scene->Resolve<IPrefabFactory>());
    // The loader is bound in the application container, so the factory built in the scene gets it
    // through the parent.
    EXPECT_EQ(factory->assetLoader, app->Resolve<IAssetLoader>());
    // What the factory instantiates has to see the scene's bindings, so its instantiator must
    // belong to the scene and not to the application.
    EXPECT_EQ(&factory->instantiator->Container(), scene.get());
    // Reads the children anew on each call, so it can be compared before and after the filter is
    // made.
    auto names = [this] {
        std::vector<std::string> result;
        for (const auto& child : model->scene->root->children) {
            result.push_back(child->name);
        }
        return result;
    };
    EXPECT_THAT(names(), ::testing::ElementsAre("Windows"));
    scene->Resolve<IUIFilter>();
    EXPECT_THAT(names(), ::testing::ElementsAre("Windows", "UI Filter"));
    // The manager has several bases, so its IWindowsRoot part can have another address than the
    // object. The cast makes both sides the same type before the addresses are compared.
    EXPECT_EQ(scene->Resolve<IWindowsRoot>().get(),
              static_cast<IWindowsRoot*>(scene->Resolve<WindowManager>().get()));
    // Transient: two requests, two factories.
    EXPECT_NE(scene->Resolve<WindowFactory>(), scene->Resolve<WindowFactory>());
}

TEST_F(BootInstallersTest, AReloadDisposesTheBootAndPublishesTheLockerOnceAgain) {
    // A weak pointer, so the test itself does not keep the old locker alive.
    std::weak_ptr<IReloadingLocker> firstLocker;
    {
        auto scene = LoadBootScene();
        firstLocker = app->Resolve<IReloadingLocker>();
        // The scene is torn down by this call, not by the end of the block; the block then
        // releases the last local pointer, so expired() below tells whether anything else still
        // holds the locker.
        scene->Teardown();
    }
    // Bootstrap is reachable through two containers, the scene's and the start-up one, yet it is
    // disposed once.
    EXPECT_EQ(events, (std::vector<std::string>{"bootstrap started", "bootstrap disposed"}));
    EXPECT_TRUE(firstLocker.expired());
    // The binding was written into the application container, but it belongs to the scene's life
    // and has to go with it.
    EXPECT_FALSE(app->HasBinding<IReloadingLocker>());

    // LoadBootScene adds a "Windows" object each time; without this there would be two window
    // managers to find.
    model->scene->root->children.clear();  // the scene is loaded again from its file
    auto scene = LoadBootScene();
    EXPECT_EQ(events.back(), "bootstrap started");
    // Had the first binding stayed, two would match here, and a single request with two matches is
    // an error.
    EXPECT_NE(app->Resolve<IReloadingLocker>(), nullptr);
}

}  // namespace
}  // namespace Kestrel::Di
