#include "app/ContentBoot.h"

#include "app/GameDataAssets.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableInitializeRequest.h"
#include "core/addressables/AssetLoadRequest.h"
#include "core/addressables/HandleMemoryCache.h"
#include "platform/engine/content/TemplateProvider.h"

namespace Cobbleton::App {

using namespace Kestrel;
using AddressableAssets::Settings::AddressableSettings;

Task<std::shared_ptr<AddressableSettings>> BootContentAsync(std::shared_ptr<Content::IContentSystem> content,
                                                            Engine::Runtime& runtime,
                                                            CancellationToken token) {
    DataAssetRegistry::RegisterProvider(content->Providers(), GameDataAssets());
    Engine::RegisterTemplateProvider(content->Providers(), runtime);
    // Until the pack's settings are read, the client runs with the defaults.
    const auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
        std::make_shared<AddressableSettings>(),
        std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
    const auto initialize =
        std::make_shared<AddressableAssets::Requests::AddressableInitializeRequest>(content);
    DisposeGuard dispose(initialize);
    auto initialized = client->RequestAsync(initialize, token);
    co_await initialized;

    const auto cache = std::make_shared<AddressableAssets::HandleMemoryCache>();
    auto request = std::make_shared<AddressableAssets::Requests::AssetLoadRequest>(
        "AddressableSettings", typeid(DataAsset), cache, nullptr, false, content);
    auto load = client->RequestAsync(std::move(request), token);
    const std::any loaded = co_await load;
    auto settings =
        std::dynamic_pointer_cast<AddressableSettings>(std::any_cast<std::shared_ptr<DataAsset>>(loaded));
    if (!settings) {
        throw InvalidCastException("The pack's AddressableSettings is no AddressableSettings");
    }
    co_return settings;
}

}  // namespace Cobbleton::App
