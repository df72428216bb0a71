/*
 * Rebuilds creation data from saved equipment records by resolving each model id and awaiting its
 * template entity.
 */
#include "items/equipment/EquipmentStateLoader.h"

#include "app/models/IModelsRepository.h"
#include "items/equipment/EquipmentDataModel.h"
#include "items/loaders/ItemTemplateLoader.h"

namespace Cobbleton::Items {

EquipmentStateLoader::EquipmentStateLoader(std::shared_ptr<App::IModelsRepository> modelsRepository,
                                           std::shared_ptr<ItemTemplateLoader> itemTemplateLoader)
    : modelsRepository(std::move(modelsRepository)), itemTemplateLoader(std::move(itemTemplateLoader)) {}

Kestrel::Task<std::vector<EquipmentCreationData>> EquipmentStateLoader::LoadAsync(std::vector<EquipmentState> states,
                                                                                  Kestrel::CancellationToken token) {
    std::vector<EquipmentCreationData> result;
    result.reserve(states.size());
    // The records are taken by value, so `state` stays valid while the coroutine is suspended.
    // Templates are awaited one at a time, which keeps the result in the order of the records; two
    // records of one model ask the template loader twice.
    for (const EquipmentState& state : states) {
        std::shared_ptr<const ItemDataModel> model = modelsRepository->GetModel<EquipmentDataModel>(state.model);
        auto load = itemTemplateLoader->LoadAsync(std::move(model), token);
        const Kestrel::Ecs::Entity templateEntity = co_await load;
        // Filled by position: id, level, worn, then the two marks.
        result.push_back(EquipmentCreationData{templateEntity, state.id, state.level, state.worn,
                                               state.visual.isNew, state.visual.isNewInWorkshop});
    }
    co_return result;
}

}  // namespace Cobbleton::Items
