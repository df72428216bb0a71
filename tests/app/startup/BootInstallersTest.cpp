/*
 * Installs the game's main and start-up installers into a parent container and its sub-container,
 * over a test engine, and checks what each container then resolves. The fixture binds a recording
 * reloader and world first, so that what the installers put on top can be seen through one shared
 * list of steps. A third container, made from the sub-container in two of the tests, stands for a
 * stage and shows what is inherited.
 */
#include <gtest/gtest.h>

#include "analytics/api/AnalyticsSettings.h"
#include "analytics/performance/PerformanceTracker.h"
#include "app/backend/BackendApiSettings.h"
#include "app/errors/AppReloader.h"
#include "app/errors/GameSubSystems.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/network/NetworkClientSettings.h"
#include "app/ping/IPingService.h"
#include "app/startup/BootInstallers.h"
#include "core/addressables/AddressableSettings.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/localization/LocalizationPreloadingSettings.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;

struct FrameworkReloader final : IAppReloader {
    void Reload() override { steps->push_back("reload"); }
    std::vector<std::string>* steps;
};

// Shares the step list with the reloader, which is what makes the order of dispose and reload
// visible. The list pointer starts unset and is filled in SetUp, before either double is bound.
struct World final : Ecs::ICobbleWorld {
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { throw InvalidOperationException("no world"); }
    Engine::Ref<Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return false; }
    void Dispose() override { steps->push_back("dispose world"); }
    std::vector<std::string>* steps;
};

class BootInstallersTest : public ::testing::Test {
protected:
    void SetUp() override {
        reloader->steps = &steps;
        world->steps = &steps;
        for (const auto& c : {project, boot}) {
            c->SetObjectModel(std::make_shared<Engine::EngineObjectModel>(engine.runtime));
            c->SetHierarchyRoot(Engine::EngineObjectModel::ObjectPtrOf(scene));
        }
        // Bound before the main installer runs: its AppReloader wraps this one and passes the
        // reload on to it, which is where the "reload" step comes from.
        project->Bind<IAppReloader>().FromInstance(reloader).AsSingle();
        project->Bind<Ecs::ICobbleWorld>().FromInstance(world).AsSingle();

        auto& installers = Engine::GameObject::Create("Installers", scene);
        auto& main = installers.AddComponent<MainSystemsInstaller>();
        main.addressableSettings = std::make_shared<AddressableAssets::Settings::AddressableSettings>();
        main.backendApiSettings = std::make_shared<Backend::BackendApiSettings>();
        main.networkSettings = std::make_shared<NetworkClient::NetworkClientSettings>();
        main.analyticsSettings = std::make_shared<Analytics::AnalyticsSettings>();
        main.performanceSettings = std::make_shared<Analytics::PerformanceSettings>();
        auto& startup = installers.AddComponent<BootstrapInstaller>();
        startup.localizationPreloadingSettings = std::make_shared<LocalizationPreloadingSettings>();
        startup.networkSettings = main.networkSettings;
        // Parent first, then the sub-container, which finds in the parent what it does not bind
        // itself.
        project->Install(main);
        boot->Install(startup);
    }
    ~BootInstallersTest() override {
        // The sub-container goes before the parent it was made from and resolves through.
        boot->Teardown();
        project->Teardown();
    }

    Testing::TempFolder data;
    // The pack's resources: the version code is read as the main installer installs.
    Testing::EngineHarness engine{Engine::RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path(), "1.0.0"}};
    Engine::Scene scene = engine.runtime.GetSceneManager().CreateScene("Boot");
    // Declared before the doubles and the containers, so the list outlives everything that may
    // still write to it during destruction.
    std::vector<std::string> steps;
    std::shared_ptr<FrameworkReloader> reloader = std::make_shared<FrameworkReloader>();
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    std::shared_ptr<Di::Container> boot = project->CreateSubContainer();
};

TEST_F(BootInstallersTest, EveryResolverOfTheReloaderGetsTheGamesDecorator) {
    const auto stage = boot->CreateSubContainer();
    for (const auto& c : {project, boot, stage}) {
        const auto resolved = c->Resolve<IAppReloader>();
        ASSERT_NE(std::dynamic_pointer_cast<AppReloader>(resolved), nullptr);
    }
    project->Resolve<IAppReloader>()->Reload();
    // The world is disposed before the inner reloader is called, and each happens exactly once.
    EXPECT_EQ(steps, (std::vector<std::string>{"dispose world", "reload"}));
}

TEST_F(BootInstallersTest, ThePingStaysInTheStartUpContainerTheLockAndHandlerReachTheParent) {
    const auto stage = boot->CreateSubContainer();
    for (const auto& c : {project, boot, stage}) {
        // The ping is absent even from the container the start-up installer was given, so it has
        // to sit in a further one below it; the lock and the handler climb to the parent and are
        // seen from all three.
        EXPECT_FALSE(c->HasBinding<IPingService>());
        EXPECT_TRUE(c->HasBinding<IReloadingLocker>());
        EXPECT_TRUE(c->HasBinding<IErrorHandler>());
    }
}

TEST_F(BootInstallersTest, GameSubSystemsIsFoundOnAnInactiveObject) {
    auto& object = Engine::GameObject::Create("GameSubSystems", scene);
    auto& subSystems = object.AddComponent<GameSubSystems>();
    // The object is made only after the installers ran and is then switched off, so the lookup
    // happens at resolve time and takes inactive objects into account. The address is compared to
    // show that no second component is made.
    object.SetActive(false);
    EXPECT_EQ(project->Resolve<GameSubSystems>().get(), &subSystems);
}

TEST(BootstrapInstallerTest, ARootContainerIsRefused) {
    Testing::EngineHarness engine;
    auto scene = engine.runtime.GetSceneManager().CreateScene("Boot");
    auto& startup = Engine::GameObject::Create("Installers", scene).AddComponent<BootstrapInstaller>();
    // The settings are present, so the missing parent is what the exception is about.
    startup.localizationPreloadingSettings = std::make_shared<LocalizationPreloadingSettings>();
    startup.networkSettings = std::make_shared<NetworkClient::NetworkClientSettings>();
    const auto root = Di::Container::Create();
    EXPECT_THROW(root->Install(startup), InvalidOperationException);
}

}  // namespace
}  // namespace Cobbleton::App
