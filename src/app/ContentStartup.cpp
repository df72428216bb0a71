/*
 * Starts the content boot when the container initializes and requests its cancellation when the
 * container is disposed.
 */
#include "app/ContentStartup.h"

#include "app/ContentBoot.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/InstallerBehaviour.h"

namespace Cobbleton::App {

using namespace Kestrel;

ContentStartup::ContentStartup(std::shared_ptr<Content::IContentSystem> content,
                               std::shared_ptr<Engine::Runtime> runtime)
    : content_(std::move(content)), runtime_(std::move(runtime)) {}

void ContentStartup::Initialize() {
    // The task is stored, not awaited, so a failed boot surfaces through Completion(). The boot
    // gets a plain reference to the runtime, which this object's runtime_ helps keep alive.
    completion_ = BootContentAsync(content_, *runtime_, cancellation_.Token());
}

void ContentStartup::Dispose() {
    cancellation_.Cancel();
}

void ContentStartupInstaller::InstallBindings(Di::Container& c) {
    // One instance must receive both Initialize and Dispose, since they share cancellation_.
    c.BindInterfacesAndSelfTo<ContentStartup, Di::IInitializable, Di::IDisposable>().AsSingle();
}

void RegisterContentStartupComponents() {
    Engine::RegisterInstaller<ContentStartupInstaller>("ContentStartupInstaller");
}

}  // namespace Cobbleton::App
