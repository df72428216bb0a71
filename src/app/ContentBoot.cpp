/*
 * Brings a pack's content up step by step and returns its AddressableSettings. Providers are
 * registered first, then the addressable client is initialised, the settings are read, the models
 * repository is filled and, if the build has it, the demo scene is loaded. Each step is awaited
 * before the next begins, and a failure leaves the task as an exception, so the caller gets
 * settings only after the whole boot.
 */
#include "app/ContentBoot.h"

#include <algorithm>

#include "app/GameDataAssets.h"
#include "app/demo/DemoPanel.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableInitializeRequest.h"
#include "core/addressables/AssetLoadRequest.h"
#include "core/addressables/HandleMemoryCache.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/content/TemplateProvider.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Cobbleton::App {

using namespace Kestrel;
using AddressableAssets::Settings::AddressableSettings;

// The runtime is held by reference across every await, so it must outlive the task; the content
// system is kept alive by the shared pointer.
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
    // The guard lives until the coroutine returns or throws, so the initialise request is held
    // through all later loads, not just its own await.
    DisposeGuard dispose(initialize);
    auto initialized = client->RequestAsync(initialize, token);
    co_await initialized;

    const auto cache = std::make_shared<AddressableAssets::HandleMemoryCache>();
    auto request = std::make_shared<AddressableAssets::Requests::AssetLoadRequest>(
        "AddressableSettings", typeid(DataAsset), cache, nullptr, false, content);
    auto load = client->RequestAsync(std::move(request), token);
    const std::any loaded = co_await load;
    // The any must hold exactly a shared_ptr<DataAsset>, or any_cast throws. An asset of another
    // class passes that cast and turns into null here, which the next test reports.
    auto settings =
        std::dynamic_pointer_cast<AddressableSettings>(std::any_cast<std::shared_ptr<DataAsset>>(loaded));
    if (!settings) {
        throw InvalidCastException("The pack's AddressableSettings is no AddressableSettings");
    }

    // Until the start-up sequence owns the repository, the boot fills one for the pack's scenes.
    const auto models = std::make_shared<ModelsRepository>();
    AddressableModelsRepositoryInitializer initializer(client, models, content, ModelsLabel);
    auto modelsLoaded = initializer.InitializeAsync(token);
    co_await modelsLoaded;
    // Done after the await above, so the data source is given a repository that has been filled.
    runtime.GetAssets().SetEditorData(
        std::make_shared<EditorDataSource>(runtime.GetAssets().ContentDir(), GameDataAssets(), models));

    // Only a pack whose build lists the demo scene has it.
    const auto& built = runtime.GetSceneManager().BuildScenes();
    // A pack without the demo scene is a normal case, and the boot ends here with its settings.
    if (std::find(built.begin(), built.end(), DemoSceneName) == built.end()) {
        co_return settings;
    }
    Demo::RegisterDemoContent();
    // Additive loading keeps the scenes already loaded.
    const auto demo =
        runtime.GetSceneManager().LoadSceneAsync(DemoSceneName, Engine::LoadSceneMode::Additive);
    auto demoLoaded = WaitUntil([demo] { return demo->IsDone(); }, token);
    co_await demoLoaded;
    // IsDone ends the wait but does not mean success, so a failed load is rethrown here with its
    // own error.
    if (demo->Failed()) {
        std::rethrow_exception(demo->Error());
    }
    co_return settings;
}

}  // namespace Cobbleton::App
