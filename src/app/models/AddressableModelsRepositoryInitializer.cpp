/*
 * Fills the models repository from one content label: a single request brings in the assets, which
 * are stored kind by kind and then have their links bound together. Storing starts after the
 * request has finished, so a load that throws leaves the repository as it was.
 */
#include "app/models/AddressableModelsRepositoryInitializer.h"

#include "app/models/LoadModelsRequest.h"

namespace Cobbleton::App {

using namespace Kestrel;

AddressableModelsRepositoryInitializer::AddressableModelsRepositoryInitializer(
    std::shared_ptr<AddressableAssets::Client::IAddressableClient> client,
    std::shared_ptr<IModelsRepository> modelsRepository,
    std::shared_ptr<Content::IContentSystem> contentSystem, std::string label)
    : client(std::move(client)),
      modelsRepository(std::move(modelsRepository)),
      contentSystem(std::move(contentSystem)),
      keys{std::move(label)} {}

// The coroutine reads modelsRepository through this after the await, so the initializer must stay
// alive until the task ends.
Task<> AddressableModelsRepositoryInitializer::InitializeAsync(CancellationToken token) {
    std::shared_ptr<AddressableAssets::Requests::IAddressableRequest<LoadModelsData>> request =
        std::make_shared<LoadModelsRequest>(keys, contentSystem);
    auto load = client->RequestAsync(std::move(request), std::move(token));
    const LoadModelsData data = co_await load;
    modelsRepository->AddModels(data.models);
    modelsRepository->AddSettings(data.settings);
    modelsRepository->AddUnitActions(data.unitActions);
    modelsRepository->AddUnitDecisions(data.unitDecisions);
    // Links may point anywhere in the label, so they are bound once all of it is stored.
    std::vector<std::shared_ptr<DataAsset>> assets;
    // Reserves the sum once, so the inserts below do not reallocate: 10 models, 3 settings, 4
    // actions and 2 decisions need 19 slots.
    assets.reserve(data.models.size() + data.settings.size() + data.unitActions.size() +
                   data.unitDecisions.size());
    assets.insert(assets.end(), data.models.begin(), data.models.end());
    assets.insert(assets.end(), data.settings.begin(), data.settings.end());
    assets.insert(assets.end(), data.unitActions.begin(), data.unitActions.end());
    assets.insert(assets.end(), data.unitDecisions.begin(), data.unitDecisions.end());
    modelsRepository->ResolveLinks(assets);
}

}  // namespace Cobbleton::App
