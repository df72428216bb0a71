/*
 * Registers the asset providers, then initialises the content system and updates its content, each
 * step awaited before the next begins. An exception from the registrations or from either awaited
 * step is caught, logged and turned into a plain false. Both awaited steps take the same session
 * token.
 */
#include "app/startup/ContentDelivery.h"

#include <exception>

#include "app/GameDataAssets.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/content/TemplateProvider.h"
#include "platform/engine/scenes/Resources.h"

namespace Cobbleton::App {

using namespace Kestrel;

ContentDelivery::ContentDelivery(std::shared_ptr<AddressableAssets::IAddressableInitializer> initializer,
                                 CancellationToken sessionToken, std::shared_ptr<Content::IContentSystem> content,
                                 std::shared_ptr<Engine::Runtime> runtime)
    : initializer(std::move(initializer)),
      sessionToken(std::move(sessionToken)),
      content(std::move(content)),
      runtime(std::move(runtime)) {}

Task<bool> ContentDelivery::TryFetchContent() {
    std::exception_ptr failure;
    try {
        // Both are optional dependencies: with either one missing, the two registrations are
        // skipped and initialisation still runs.
        if (content && runtime) {
            DataAssetRegistry::RegisterProvider(content->Providers(), GameDataAssets());
            Engine::RegisterTemplateProvider(content->Providers(), *runtime);
        }
        // The update further down is requested only once this await has ended without an
        // exception, so a failed initialisation skips it.
        auto initialized = initializer->InitializeAsync(sessionToken);
        co_await initialized;
        auto updated = initializer->UpdateContentAsync(sessionToken);
        co_await updated;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Engine::Debug::LogException(failure);
        co_return false;
    }
    co_return true;
}

void ContentDelivery::Dispose() {
    // Without the engine's runtime (tests) there are no engine assets to drop.
    if (runtime) {
        Engine::Resources::UnloadUnusedAssets();
    }
}

}  // namespace Cobbleton::App
