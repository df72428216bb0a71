#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/IModelsRepository.h"
#include "app/models/IModelsRepositoryInitializer.h"
#include "core/addressables/IAddressableClient.h"
#include "platform/addressables/IContentSystem.h"

namespace Cobbleton::App {

// Loads every asset of one content label in one request through the content client, then fills the
// repository: models, settings, unit actions, unit decisions, in that order; then binds the model
// links of everything loaded.
class AddressableModelsRepositoryInitializer final : public IModelsRepositoryInitializer {
public:
    AddressableModelsRepositoryInitializer(
        std::shared_ptr<Kestrel::AddressableAssets::Client::IAddressableClient> client,
        std::shared_ptr<IModelsRepository> modelsRepository,
        std::shared_ptr<Kestrel::Content::IContentSystem> contentSystem, std::string label);

    Kestrel::Task<> InitializeAsync(Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Kestrel::AddressableAssets::Client::IAddressableClient> client;
    std::shared_ptr<IModelsRepository> modelsRepository;
    std::shared_ptr<Kestrel::Content::IContentSystem> contentSystem;
    std::vector<std::string> keys;
};

}  // namespace Cobbleton::App
