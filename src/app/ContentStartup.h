#pragma once

#include <memory>

#include "core/addressables/AddressableSettings.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Content {
class IContentSystem;
}
namespace Kestrel::Engine {
class Runtime;
}

namespace Cobbleton::App {

// Brings the content pack up inside the application's container (BootContentAsync) when the
// container initializes, and stops it when the container is disposed, so that a reload starts it
// afresh. It stands in for the content delivery of the start-up sequence until that is built.
class ContentStartup final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Settings = Kestrel::AddressableAssets::Settings::AddressableSettings;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Content::IContentSystem>,
                                             std::shared_ptr<Kestrel::Engine::Runtime>>;

    ContentStartup(std::shared_ptr<Kestrel::Content::IContentSystem> content,
                   std::shared_ptr<Kestrel::Engine::Runtime> runtime);

    void Initialize() override;
    void Dispose() override;

    // The pack's AddressableSettings once the content is up; invalid before Initialize. It ends
    // cancelled when the container goes first.
    const Kestrel::Task<std::shared_ptr<Settings>>& Completion() const { return completion_; }

private:
    std::shared_ptr<Kestrel::Content::IContentSystem> content_;
    std::shared_ptr<Kestrel::Engine::Runtime> runtime_;
    Kestrel::CancellationTokenSource cancellation_;
    Kestrel::Task<std::shared_ptr<Settings>> completion_;
};

// Binds ContentStartup (under its interfaces and itself). The container above must offer the
// platform services (PlatformServicesInstaller).
class ContentStartupInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

// Registers "ContentStartupInstaller" for scene files.
void RegisterContentStartupComponents();

}  // namespace Cobbleton::App
