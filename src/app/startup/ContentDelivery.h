#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::AddressableAssets {
class IAddressableInitializer;
}
namespace Kestrel::Content {
class IContentSystem;
}
namespace Kestrel::Engine {
class Runtime;
}

namespace Cobbleton::App {

// Brings the content system up and its catalogs up to date before anything else is loaded. When
// the engine's content system and runtime are bound, the game's data assets and the runtime's
// object templates are made loadable through it first.
class ContentDelivery final : public Kestrel::Di::IDisposable {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Kestrel::AddressableAssets::IAddressableInitializer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>,
        Kestrel::Di::Optional<Kestrel::Content::IContentSystem>, Kestrel::Di::Optional<Kestrel::Engine::Runtime>>;
    ContentDelivery(std::shared_ptr<Kestrel::AddressableAssets::IAddressableInitializer> initializer,
                    Kestrel::CancellationToken sessionToken,
                    std::shared_ptr<Kestrel::Content::IContentSystem> content = nullptr,
                    std::shared_ptr<Kestrel::Engine::Runtime> runtime = nullptr);

    // True when the content system is initialised and up to date; any failure, a cancellation
    // included, is written to the engine's exception log and gives false.
    Kestrel::Task<bool> TryFetchContent();

    // Asks the engine to unload every asset nobody holds any more.
    void Dispose() override;

private:
    std::shared_ptr<Kestrel::AddressableAssets::IAddressableInitializer> initializer;
    Kestrel::CancellationToken sessionToken;
    std::shared_ptr<Kestrel::Content::IContentSystem> content;
    std::shared_ptr<Kestrel::Engine::Runtime> runtime;
};

}  // namespace Cobbleton::App
