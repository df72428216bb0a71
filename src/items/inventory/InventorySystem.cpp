/*
 * Gets the player's inventory into the model and keeps the saved state in step with it. OnAwake
 * first hooks the model's update event, then starts a coroutine that turns start items or saved
 * ids into template entities, hands them to the model and commits what it holds. The model's
 * initialized flag links the two: the handler ignores updates before it is set, and the coroutine
 * gives up if it was set while the templates loaded. Dispose undoes only the subscription.
 */
#include "items/inventory/InventorySystem.h"

#include <string>
#include <utility>
#include <vector>

#include "app/models/IModelsRepository.h"
#include "items/components/InventoryModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/inventory/InventoryStateRepository.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/engine/Debug.h"

namespace Cobbleton::Items {

namespace {

// Takes its dependencies by value because it is started with Forget: the coroutine frame then owns
// them across each wait, even if the system is gone by then.
Kestrel::Task<> InitializeAsync(std::shared_ptr<InventorySettings> settings, std::shared_ptr<InventoryModel> model,
                                std::shared_ptr<App::IModelsRepository> models,
                                std::shared_ptr<ItemTemplateLoader> loader,
                                std::shared_ptr<IInventoryStateRepository> repository,
                                Kestrel::CancellationToken token) {
    std::vector<CountedEntityItem> items;
    // Read once before the first wait, so the branch taken here and the flag reset further down
    // agree even if the state changes in between.
    const bool isCleanStart = repository->InventoryState().isCleanStart;
    if (isCleanStart) {
        const std::vector<CountedItemData> startItems = settings->startItems;
        for (const CountedItemData& item : startItems) {
            // A settings asset read by a scene before the models label bound its links names its
            // models by id only.
            std::shared_ptr<const ItemDataModel> model = item.itemData.Get();
            // The inner `model` is the item's data model and hides the inventory model of the same
            // name until the loop body ends.
            if (!model) {
                model = models->GetModel<ItemDataModel>(item.itemData.Id());
            }
            auto load = loader->LoadAsync(model, token);
            const Kestrel::Ecs::Entity entity = co_await load;
            items.emplace_back(entity, item.count);
        }
    } else {
        // A copy: commits change the saved entries while the templates load.
        std::vector<std::pair<std::string, int>> saved;
        for (const auto& [id, state] : repository->InventoryState().saveData) {
            saved.emplace_back(id, state.count);
        }
        for (const auto& [id, count] : saved) {
            std::shared_ptr<ResourceDataModel> resource;
            try {
                resource = models->GetModel<ResourceDataModel>(id);
            } catch (const std::exception& error) {
                // Kept in the chunk: a later build may know the model again.
                Kestrel::Engine::Debug::LogError("InventorySystem: the saved item " + id + " is skipped: " +
                                                 error.what());
                // Only the lookup is guarded. A load that throws leaves the coroutine before
                // Initialize, so the inventory stays uninitialized.
                continue;
            }
            auto load = loader->LoadAsync(resource, token);
            const Kestrel::Ecs::Entity entity = co_await load;
            items.emplace_back(entity, count);
        }
    }
    // The waits above let other code run, so the model may have been filled meanwhile;
    // initializing it again with this list would be a second fill.
    if (model->IsInitialized()) {
        co_return;
    }
    // Cleared only after all start items have loaded. If a load fails or is cancelled, the flag
    // stays set and the next run grants the start items again.
    if (isCleanStart) {
        repository->InventoryState().isCleanStart = false;
    }
    model->Initialize(items);
    for (const CountedEntityItem& item : model->AvailableItems()) {
        repository->CommitChange(item.Id(), item.count);
    }
}

}  // namespace

InventorySystem::InventorySystem(std::shared_ptr<InventorySettings> settings, std::shared_ptr<InventoryModel> model,
                                 std::shared_ptr<App::IModelsRepository> models,
                                 std::shared_ptr<ItemTemplateLoader> loader,
                                 std::shared_ptr<IInventoryStateRepository> repository,
                                 Kestrel::CancellationToken sessionToken)
    : settings(std::move(settings)),
      model(std::move(model)),
      models(std::move(models)),
      loader(std::move(loader)),
      repository(std::move(repository)),
      sessionToken(std::move(sessionToken)) {}

void InventorySystem::OnAwake() {
    InventoryModel* inventory = model.get();
    // The handler holds the inventory as a raw pointer, since a shared one stored in the model's
    // own event would keep the model alive through itself.
    subscription = model->OnResourcesUpdate().Add([inventory, repository = repository](const CountedEntityItem& item) {
        if (inventory->IsInitialized()) {
            repository->CommitChange(item.Id(), item.count);
        }
    });
    // Checked after subscribing, so a model that is already filled still gets its later changes
    // saved.
    if (model->IsInitialized()) {
        return;
    }
    InitializeAsync(settings, model, models, loader, repository, sessionToken).Forget();
}

void InventorySystem::Dispose() {
    if (subscription) {
        // The reset makes a second Dispose do nothing.
        model->OnResourcesUpdate().Remove(*subscription);
        subscription.reset();
    }
}

}  // namespace Cobbleton::Items
