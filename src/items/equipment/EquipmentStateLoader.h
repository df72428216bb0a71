#pragma once

#include <memory>
#include <vector>

#include "items/components/ItemLoaders.h"
#include "items/records/EquipmentState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;

// Turns the player's saved equipment back into creation data, in order: each record's model from
// the models repository, its template entity awaited, the saved id, level, worn flag and marks
// kept. An unknown model id or a failing template fails the load.
class EquipmentStateLoader {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::IModelsRepository>, std::shared_ptr<ItemTemplateLoader>>;
    EquipmentStateLoader(std::shared_ptr<App::IModelsRepository> modelsRepository,
                         std::shared_ptr<ItemTemplateLoader> itemTemplateLoader);
    virtual ~EquipmentStateLoader() = default;

    // An empty list loads as an empty list.
    virtual Kestrel::Task<std::vector<EquipmentCreationData>> LoadAsync(std::vector<EquipmentState> states,
                                                                        Kestrel::CancellationToken token);

private:
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<ItemTemplateLoader> itemTemplateLoader;
};

}  // namespace Cobbleton::Items
