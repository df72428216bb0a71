/*
 * Wires the services of the boot scene into its containers. Each installer declares the fields
 * that scene data may set, and its InstallBindings later turns them into bindings, so the fields
 * must be filled before it runs. MainSystemsInstaller binds the services shared by the game, among
 * them the session token that ends with its object. BootstrapInstaller keeps the start-up services
 * in a sub-container and lets out only Bootstrap, the reloading locker and the error handler. The
 * other two installers bind the models repository and the integrations, and
 * RegisterStartupComponents ties all four to their component names.
 */
#include "app/startup/BootInstallers.h"

#include <algorithm>
#include <vector>

#include "analytics/integrations/Integrations.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/ISettingsService.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/ping/IPingService.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/localization/ILocalizationPreloader.h"
#include "core/logging/IClientLogger.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/IDataVersionController.h"
#include "stages/game/IGameStateService.h"
#include "stages/installers/StageLoadingInstaller.h"
#include "ui/loading/ILoadingUIController.h"
#include "units/player/PlayerPreview.h"
#include "units/player/PlayerStateService.h"
#include "world/systems/global/IGlobalSystemsInitializer.h"
#include "analytics/api/AnalyticsSettings.h"
#include "analytics/configs/GameRemoteConfigsService.h"
#include "analytics/performance/PerformanceTracker.h"
#include "analytics/sender/AnalyticsServiceInstaller.h"
#include "analytics/world/AnalyticsWorldQueries.h"
#include "analytics/service/AnalyticsService.h"
#include "app/GameDataAssets.h"
#include "app/backend/BackendApiSettings.h"
#include "app/backend/BackendInstaller.h"
#include "app/errors/AppReloader.h"
#include "app/errors/ConnectionErrorWindow.h"
#include "app/errors/GameSubSystems.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/helpers/VersionCodeInstaller.h"
#include "app/logging/LoggerInstaller.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "app/network/NetworkClientSettings.h"
#include "app/ping/PingServiceSettings.h"
#include "app/saves/SnapshotService.h"
#include "app/startup/Bootstrap.h"
#include "app/startup/ContentDelivery.h"
#include "app/startup/EulaWindowOpener.h"
#include "app/startup/PingServiceInstaller.h"
#include "app/startup/SceneLoader.h"
#include "app/startup/ShaderPreloader.h"
#include "camera/GameCameraController.h"
#include "content/comics/ComicsInstaller.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "platform/engine/ui/EventSystem.h"
#include "core/DoorKeeper.h"
#include "core/FloatComparer.h"
#include "core/addressables/AddressableAssetLoader.h"
#include "core/addressables/AddressableInstaller.h"
#include "core/addressables/AddressableSettings.h"
#include "core/addressables/HandleMemoryCache.h"
#include "core/assets/InstantiateObjectFactory.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/localization/LocalizationInstaller.h"
#include "core/localization/LocalizationPreloadingSettings.h"
#include "core/storage/DataFormatter.h"
#include "core/storage/PersistentStorageManager.h"
#include "debug/installers/DebugConsoleInstallers.h"
#include "fx/haptic/HapticInstaller.h"
#include "input/controls/InputSettings.h"
#include "input/controls/InputSystemInstaller.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/di/Instantiator.h"
#include "quests/InertQuests.h"
#include "quests/hints/IHintService.h"
#include "ui/WindowManager.h"
#include "ui/WindowPathCache.h"
#include "ui/WindowsSystemInstaller.h"
#include "world/installers/GlobalSystemsInstaller.h"

namespace Cobbleton::App {

using namespace Kestrel;

namespace {

// Makes the repository what scene fields name data models through, keeping the pack's settings
// readable as before.
class EditorDataPublisher final : public Di::IInitializable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IModelsRepository>, Di::Optional<Engine::Runtime>>;
    EditorDataPublisher(std::shared_ptr<IModelsRepository> models, std::shared_ptr<Engine::Runtime> runtime)
        : models(std::move(models)), runtime(std::move(runtime)) {}

    void Initialize() override {
        // The runtime is an optional dependency; without one there are no assets to publish to and
        // the step is skipped.
        if (runtime) {
            runtime->GetAssets().SetEditorData(
                std::make_shared<EditorDataSource>(runtime->GetAssets().ContentDir(), GameDataAssets(), models));
        }
    }

private:
    std::shared_ptr<IModelsRepository> models;
    std::shared_ptr<Engine::Runtime> runtime;
};

// Turns an unset scene field into an error that names the object and the field: an installer named
// "Main" without its network settings gives "Main: networkSettings is not set".
template <class T>
std::shared_ptr<T> Required(const std::shared_ptr<T>& value, const Engine::Component& installer, const char* field) {
    if (!value) {
        throw InvalidOperationException(installer.Name() + ": " + field + " is not set");
    }
    return value;
}

}  // namespace

// The strings are the keys used in scene data, so renaming a member must not change its string.
// kestrelInputSettings and cameraBrain may stay unset; InstallBindings refuses to go on without
// the others.
void MainSystemsInstaller::DeclareFields(Engine::FieldList<MainSystemsInstaller>& fields) {
    fields.Add("kestrelInputSettings", &MainSystemsInstaller::kestrelInputSettings)
        .Add("addressableSettings", &MainSystemsInstaller::addressableSettings)
        .Add("cameraBrain", &MainSystemsInstaller::cameraBrain)
        .Add("backendApiSettings", &MainSystemsInstaller::backendApiSettings)
        .Add("networkSettings", &MainSystemsInstaller::networkSettings)
        .Add("analyticsSettings", &MainSystemsInstaller::analyticsSettings)
        .Add("performanceSettings", &MainSystemsInstaller::performanceSettings);
}

void MainSystemsInstaller::InstallBindings(Di::Container& c) {
    // All required fields are checked before the first binding, so a missing one throws while this
    // installer has added nothing to the container.
    const auto addressables = Required(addressableSettings, *this, "addressableSettings");
    const auto backend = Required(backendApiSettings, *this, "backendApiSettings");
    const auto network = Required(networkSettings, *this, "networkSettings");
    const auto analytics = Required(analyticsSettings, *this, "analyticsSettings");
    const auto performance = Required(performanceSettings, *this, "performanceSettings");

    c.BindInterfacesAndSelfTo<SceneLoader, ISceneLoader>().AsSingle();
    c.Bind<DataFormatter>().AsSingle();
    if (cameraBrain) {
        // The brain lives on its scene object; the container only borrows it.
        c.Bind<VCam::CameraBrain>()
            .FromMethod([brain = cameraBrain] { return std::shared_ptr<VCam::CameraBrain>(std::shared_ptr<void>(), brain.Get()); })
            .AsSingle();
    }
    c.Install<Backend::BackendInstaller>(std::shared_ptr<Backend::IBackendApiSettings>(backend),
                                         std::shared_ptr<NetworkClient::INetworkClientSettings>(network),
                                         std::shared_ptr<Kestrel::Analytics::IAnalyticsSettings>(analytics),
                                         std::shared_ptr<Di::Installer>(std::make_shared<Kestrel::Analytics::AnalyticsInstaller>()));
    c.Install<Cobbleton::Analytics::GameRemoteConfigsInstaller>();
    c.Install<LoggerInstaller>();
    c.Install<Cobbleton::Cheats::DebugConsoleMainInstaller>();
    // Dereferenced without a test because Required has already refused a null.
    c.Install<Kestrel::Analytics::PerformanceInstaller>(*performance);
    c.Install<Cobbleton::Analytics::AnalyticsServiceInstaller>();
    c.Bind<Cobbleton::Analytics::IAnalyticsWorldQueries>().To<Cobbleton::Analytics::AnalyticsWorldQueries>().AsSingle();
    // Bound under ISnapshotService alone. Adding Di::IInitializable to the binding would have the
    // container call Initialize and so arm the upload that follows a logged exception.
    c.Bind<ISnapshotService>().To<SnapshotService>().AsSingle();
    // AppReloader wraps the reloader already bound as IAppReloader, so the original binding has to
    // exist; consumers such as SnapshotService get the wrapper.
    c.Decorate<IAppReloader>().With<AppReloader>();
    c.BindInterfacesAndSelfTo<ContentDelivery, Di::IDisposable>().AsSingle();
    // The input settings are optional: a scene that leaves them out gets no input system from this
    // installer.
    if (kestrelInputSettings) {
        c.Install<Kestrel::Input::InputSystemInstaller>(kestrelInputSettings);
    }
    c.Install<AddressableAssets::AddressableInstaller>(addressables);
    c.Install<Ecs::Systems::Global::GlobalSystemsInstaller>();
    c.BindInterfacesAndSelfTo<AddressableAssets::HandleMemoryCache, Di::IDisposable>().AsSingle();
    c.Bind<IAssetLoader>().To<AddressableAssets::AddressableAssetLoader>().AsSingle();
    c.BindInterfacesTo<Camera::GameCameraController>().AsSingle();
    c.Bind<GameSubSystems>().FromComponentInHierarchy().AsSingle();
    {
        // A boot scene without the preview's rig runs its stages without a preview.
        std::vector<Di::ObjectPtr> components;
        c.ObjectModel().GetComponentsInHierarchy(c.HierarchyRoot(), components);
        // The scan sees the hierarchy as it is while bindings are being installed; a rig added to
        // the scene later does not cause a binding.
        if (std::any_of(components.begin(), components.end(), [](const Di::ObjectPtr& component) {
                return std::dynamic_pointer_cast<Units::PlayerPreviewRig>(component) != nullptr;
            })) {
            c.Bind<Units::PlayerPreviewRig>().FromComponentInHierarchy().AsSingle();
        }
    }
    // One token for the whole session, cancelled when this installer's object is destroyed.
    // PingService and SnapshotService ask for it by this id, which ends their requests at a
    // reload. The method captures this, so the token has to be resolved while the installer is
    // alive.
    c.Bind<CancellationToken>()
        .WithId(CancellationTokenIds::Session)
        .FromMethod([this] { return std::make_shared<CancellationToken>(Engine::GetCancellationTokenOnDestroy(*this)); })
        .AsSingle();
    c.Bind<FloatComparer>().FromInstance(std::make_shared<FloatComparer>()).AsSingle();
    {
        // World taps go through the boot scene's physics raycaster (the first; none: taps stay as they are).
        std::vector<Di::ObjectPtr> components;
        c.ObjectModel().GetComponentsInHierarchy(c.HierarchyRoot(), components);
        Engine::Ref<Engine::PhysicsRaycaster> raycaster;
        for (const Di::ObjectPtr& component : components) {
            // The cast picks out raycasters by type, and the break keeps the first in hierarchy
            // order. With none found the reference stays empty and the enabler below is built with
            // a null raycaster.
            if (auto found = std::dynamic_pointer_cast<Engine::PhysicsRaycaster>(component)) {
                raycaster = found.get();
                break;
            }
        }
        c.Bind<Cobbleton::Home::PhysicsRaycasterEnabler>()
            .FromMethod([raycaster](Di::InjectContext& context) {
                // TryResolve rather than Resolve: the enabler is created even where no DoorKeeper
                // is bound.
                return std::make_shared<Cobbleton::Home::PhysicsRaycasterEnabler>(
                    raycaster.Get(), context.Container().TryResolve<DoorKeeper>());
            })
            .AsSingle();
    }
    c.Install<Stages::StageLoadingInstaller>();
    c.Install<Content::ComicsInstaller>();
    c.Install<Helpers::VersionCodeInstaller>();
    // The quest chain is not built yet: where no installer binds its services, inert ones stand in.
    c.Bind<Quest::QuestEventHandler>().To<Quest::InertQuestEventHandler>().AsSingle().IfNotBound();
    c.Bind<Quest::IQuestService>().To<Quest::InertQuestService>().AsSingle().IfNotBound();
    c.Bind<Quest::IHintService>().To<Quest::InertHintService>().AsSingle().IfNotBound();
}

void BootstrapInstaller::DeclareFields(Engine::FieldList<BootstrapInstaller>& fields) {
    fields.Add("localizationPreloadingSettings", &BootstrapInstaller::localizationPreloadingSettings)
        .Add("shaderPreloadingSettings", &BootstrapInstaller::shaderPreloadingSettings)
        .Add("networkSettings", &BootstrapInstaller::networkSettings)
        .Add("windowPathCache", &BootstrapInstaller::windowPathCache)
        // The ping's settings are written in the scene: {"pingEventDelay": 10000, "url": ""}.
        .Add("pingSettings", [](BootstrapInstaller& self, const Engine::FieldValue& value) {
            // Any other key is refused, so a misspelt setting is reported and not silently
            // ignored.
            value.ExpectOnly({"pingEventDelay", "url"});
            // Built anew for each value read, so a key left out takes the class default: {"url":
            // ""} gives a delay of 10000 ms.
            auto settings = std::make_shared<PingServiceSettings>();
            if (value.Has("pingEventDelay")) {
                // The lower bound of 1 rules out a zero or negative delay, which would leave no
                // pause between pings; the upper bound keeps the cast to 32 bits from losing
                // digits.
                settings->pingEventDelay = static_cast<std::int32_t>(value["pingEventDelay"].AsInt(1, INT32_MAX));
            }
            if (value.Has("url")) {
                settings->url = value["url"].AsString();
            }
            // Assigned last, so a value that throws while being read leaves the previous settings
            // in place.
            self.pingSettings = std::move(settings);
        });
}

// Default settings from the start, because InstallBindings passes pingSettings on without a check
// and a scene may leave the field out.
BootstrapInstaller::BootstrapInstaller() : pingSettings(std::make_shared<PingServiceSettings>()) {}

void BootstrapInstaller::InstallBindings(Di::Container& c) {
    Di::Container* parent = c.Parent();
    // Tested before anything is bound, as the haptic settings and the last two bindings need the
    // parent.
    if (parent == nullptr) {
        throw InvalidOperationException(Name() + ": the start-up needs a container above its own");
    }
    const auto localization = Required(localizationPreloadingSettings, *this, "localizationPreloadingSettings");
    // Shader settings are optional; defaults stand in when the scene sets none.
    const auto shaders = shaderPreloadingSettings ? shaderPreloadingSettings : std::make_shared<ShaderPreloadingSettings>();
    const auto network = Required(networkSettings, *this, "networkSettings");

    // Holds the start-up's own services. What is bound only in here cannot be resolved from c or
    // its parent; each service needed outside is forwarded through FromSubContainerResolve.
    const auto s = c.CreateSubContainer();
    s->Install<LocalizationInstaller>(localization);
    s->Install<ShaderPreloadInstaller>(shaders);
    s->Install<Fx::HapticInstaller>();
    Fx::HapticInstaller::BindSceneSettings(c, *parent);
    // Bound inside s so that Bootstrap is built from the start-up services; the binding in c
    // further down forwards to this one.
    s->BindInterfacesAndSelfTo<Bootstrap, Di::IInitializable, Di::IDisposable>().AsSingle();
    s->Bind<PersistentStorageManager>()
        .FromMethod([] { return std::make_shared<PersistentStorageManager>(Engine::Application::PersistentDataPath()); })
        .AsSingle();
    s->Install<PingServiceInstaller>(pingSettings, std::shared_ptr<NetworkClient::INetworkClientSettings>(network));
    s->BindInterfacesTo<EulaWindowOpener, IEulaWindowOpener>().AsSingle();
    s->BindInterfacesTo<ErrorWindowOpener, IErrorWindowOpener>().AsSingle();
    // NonLazy creates Bootstrap although nothing asks for it, and binding its lifecycle interfaces
    // in c puts its initialization and disposal under that container. Without this line the
    // start-up would be bound but never begin.
    c.BindInterfacesTo<Bootstrap, Di::IInitializable, Di::IDisposable>().FromSubContainerResolve(s).AsSingle().NonLazy();
    c.Bind<IPrefabFactory>().To<InstantiateObjectFactory>().AsSingle();
    // Without a path cache this installer sets up no window system.
    if (windowPathCache) {
        c.Install<Kestrel::Ui::WindowsSystemInstaller>(std::shared_ptr<Kestrel::Ui::IWindowPathResolver>(windowPathCache));
    }
    // Bound one level up because lookups go from a container to its parents and not down: services
    // living in the parent could not reach a locker or an error handler bound only here.
    parent->Bind<IReloadingLocker>().FromSubContainerResolve(s).AsCached();
    parent->Bind<IErrorHandler>().FromSubContainerResolve(s).AsCached();
}

void ModelsRepositoryInstaller::DeclareFields(Engine::FieldList<ModelsRepositoryInstaller>& fields) {
    fields.Add("modelsLabel", &ModelsRepositoryInstaller::modelsLabel);
}

void ModelsRepositoryInstaller::InstallBindings(Di::Container& c) {
    // An empty field falls back to the built-in label. The result is a local copy, which the
    // factory below captures by value, so resolving it later does not depend on the installer.
    const std::string label = modelsLabel.empty() ? std::string(ModelsLabel) : modelsLabel;
    c.Bind<IModelsRepository>().To<ModelsRepository>().AsSingle();
    c.Bind<IModelsRepositoryInitializer>()
        .FromMethod([label](Di::InjectContext& context) {
            auto& container = context.Container();
            return std::make_shared<AddressableModelsRepositoryInitializer>(
                container.Resolve<AddressableAssets::Client::IAddressableClient>(),
                container.Resolve<IModelsRepository>(), container.Resolve<Kestrel::Content::IContentSystem>(), label);
        })
        .AsSingle();
    // Bound through its lifecycle interface, since no service asks for the publisher by type; its
    // Initialize is all that is wanted.
    c.BindInterfacesTo<EditorDataPublisher, Di::IInitializable>().AsSingle();
}

void IntegrationsServiceMonoInstaller::DeclareFields(Engine::FieldList<IntegrationsServiceMonoInstaller>& fields) {
    // Both keys are optional, and one that is missing leaves its member as it was.
    fields.Add("attributionSettings", [](IntegrationsServiceMonoInstaller& self, const Engine::FieldValue& value) {
        value.ExpectOnly({"appId", "devKey"});
        if (value.Has("appId")) {
            self.appId = value["appId"].AsString();
        }
        if (value.Has("devKey")) {
            self.devKey = value["devKey"].AsString();
        }
    });
}

void IntegrationsServiceMonoInstaller::InstallBindings(Di::Container& c) {
    auto attribution = std::make_shared<Integrations::AttributionSdkSettings>();
    attribution->appId = appId;
    attribution->devKey = devKey;
    // The installer takes a list of settings through their base type, so a further integration is
    // added as another element. The token ties the integrations to the life of this object.
    c.Install<Integrations::IntegrationsServiceInstaller>(
        std::vector<std::shared_ptr<Integrations::IntegrationSettings>>{attribution},
        Engine::GetCancellationTokenOnDestroy(*this));
}

// Scene data finds components by these strings, so they must survive a renaming of the classes.
// The first already differs from its class name, IntegrationsServiceMonoInstaller.
void RegisterStartupComponents() {
    Engine::RegisterComponent<IntegrationsServiceMonoInstaller>("IntegrationsServiceInstaller");
    Engine::RegisterComponent<MainSystemsInstaller>("MainSystemsInstaller");
    Engine::RegisterComponent<BootstrapInstaller>("BootstrapInstaller");
    Engine::RegisterComponent<ModelsRepositoryInstaller>("ModelsRepositoryInstaller");
}

}  // namespace Cobbleton::App
