#include "items/Registration.h"

#include "core/assets/DataAssetRegistry.h"
#include "items/components/ItemDataModels.h"
#include "items/inventory/InventoryInstaller.h"
#include "items/inventory/InventorySettings.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Cobbleton::Items {

void RegisterComponents() { Kestrel::Engine::RegisterComponent<InventoryInstaller>("InventoryInstaller"); }

void RegisterDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ResourceDataModel>();
    registry.Register<InventorySettings>();
    registry.Register<ItemTransactionSettings>();
}

}  // namespace Cobbleton::Items
