#pragma once

#include <memory>

#include "platform/engine/injection/InstallerBehaviour.h"

namespace Kestrel::Content {
class IContentSystem;
}

namespace Kestrel::Engine {

class Runtime;
class WebRequestService;

// What the player (the engine) runs once for the whole application and hands to every container:
// the runtime with its scenes, application, device and localization, the web request service and the
// content system. The player makes them before the first scene loads and keeps them across reloads.
struct PlatformServices {
    Runtime* runtime = nullptr;
    std::shared_ptr<WebRequestService> web;
    std::shared_ptr<Content::IContentSystem> content;

    // The services the platform-services installers of this thread bind: the innermost living
    // scope's; null when there is none.
    static const PlatformServices* Current();

    // Offers `services` to the installers while it lives (scopes nest; the newest wins).
    class Scope {
    public:
        explicit Scope(const PlatformServices& services);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const PlatformServices* services_;
        const PlatformServices* previous_;
    };
};

// The installer of the boot scene's project context that binds what the engine offers every
// container, each as the one object the engine has (nothing is made or disposed by the container):
// the runtime, the frame loop and its time, the scene manager, the application and the device, the
// localization settings, the web request service and the content system (as IContentSystem).
// Without PlatformServices in scope it throws InvalidOperationException.
class PlatformServicesInstaller final : public InstallerBehaviour {
public:
    void InstallBindings(Di::Container& c) override;
};

// Registers "PlatformServicesInstaller" for scene files.
void RegisterPlatformServicesComponents();

}  // namespace Kestrel::Engine
