#pragma once

#include <memory>
#include <optional>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Items {

class IInventoryStateRepository;
class InventoryModel;
class InventorySettings;
class ItemTemplateLoader;

// Fills the inventory model once per run from the saved chunk (or the start items on a clean
// start) and from then on writes its changes into the cached chunk. Changes are written only once
// the model is initialized; initializing then writes every held entry, so that items gained while
// the templates loaded are neither lost nor overwrite a saved count.
class InventorySystem final : public Ecs::Systems::SimpleInitializer {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<InventorySettings>, std::shared_ptr<InventoryModel>,
                            std::shared_ptr<App::IModelsRepository>, std::shared_ptr<ItemTemplateLoader>,
                            std::shared_ptr<IInventoryStateRepository>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    InventorySystem(std::shared_ptr<InventorySettings> settings, std::shared_ptr<InventoryModel> model,
                    std::shared_ptr<App::IModelsRepository> models, std::shared_ptr<ItemTemplateLoader> loader,
                    std::shared_ptr<IInventoryStateRepository> repository, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void Dispose() override;

private:
    std::shared_ptr<InventorySettings> settings;
    std::shared_ptr<InventoryModel> model;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<ItemTemplateLoader> loader;
    std::shared_ptr<IInventoryStateRepository> repository;
    Kestrel::CancellationToken sessionToken;
    std::optional<Kestrel::EventSubscription> subscription;
};

}  // namespace Cobbleton::Items
