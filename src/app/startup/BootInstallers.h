#pragma once

#include <memory>
#include <string>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {
class LocalizationPreloadingSettings;
}  // namespace Kestrel
namespace Kestrel::AddressableAssets::Settings {
class AddressableSettings;
}
namespace Kestrel::Analytics {
struct AnalyticsSettings;
struct PerformanceSettings;
}  // namespace Kestrel::Analytics
namespace Kestrel::Backend {
class BackendApiSettings;
}
namespace Kestrel::NetworkClient {
class NetworkClientSettings;
}
namespace Kestrel::Input {
class KestrelInputSettings;
}
namespace Kestrel::Ui {
class WindowPathCacheBase;
}
namespace Kestrel::VCam {
class CameraBrain;
}

namespace Cobbleton::App {

class PingServiceSettings;
class ShaderPreloadingSettings;

// The boot scene's main installer: the global services of every subsystem, bound once per boot.
class MainSystemsInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MainSystemsInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    // None: no input framework is installed (the scene has no input settings yet).
    std::shared_ptr<Kestrel::Input::KestrelInputSettings> kestrelInputSettings;
    std::shared_ptr<Kestrel::AddressableAssets::Settings::AddressableSettings> addressableSettings;
    Kestrel::Engine::Ref<Kestrel::VCam::CameraBrain> cameraBrain;
    std::shared_ptr<Kestrel::Backend::BackendApiSettings> backendApiSettings;
    std::shared_ptr<Kestrel::NetworkClient::NetworkClientSettings> networkSettings;
    std::shared_ptr<Kestrel::Analytics::AnalyticsSettings> analyticsSettings;
    std::shared_ptr<Kestrel::Analytics::PerformanceSettings> performanceSettings;
};

// The start-up installer: Bootstrap and its private collaborators in a sub-container of their own;
// the reloading lock and the error handler are published into the first parent container, so it
// must not be installed into a root container.
class BootstrapInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<BootstrapInstaller>& fields);

    BootstrapInstaller();
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<Kestrel::LocalizationPreloadingSettings> localizationPreloadingSettings;
    std::shared_ptr<ShaderPreloadingSettings> shaderPreloadingSettings;
    std::shared_ptr<Kestrel::NetworkClient::NetworkClientSettings> networkSettings;
    // None: the scene binds its window system itself (BootWindowsInstaller).
    std::shared_ptr<Kestrel::Ui::WindowPathCacheBase> windowPathCache;
    std::shared_ptr<PingServiceSettings> pingSettings;
};

// The data models: the repository and its initializer over the content label `modelsLabel`. When
// the engine's runtime is bound, the repository becomes what scene fields name data models through.
class ModelsRepositoryInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ModelsRepositoryInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    std::string modelsLabel;
};

// The scene form of the integrations' installer: the log chain ending in crash reporting, the
// vendor adapters and their start-up, with the attribution settings written in the scene
// ({"appId": "...", "devKey": ""}; the key stays empty in the pack) and the session token.
class IntegrationsServiceMonoInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<IntegrationsServiceMonoInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    std::string appId;
    std::string devKey;
};

// Registers the three boot installers and the integrations' scene installer for scene files.
void RegisterStartupComponents();

}  // namespace Cobbleton::App
