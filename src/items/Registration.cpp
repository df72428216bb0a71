/*
 * Makes the item types known to two registries: scene components go to the global component
 * registry under a string name, data assets to the registry the caller passes in, by type alone.
 * Both functions only register, so they have to run before anything looks these types up.
 */
#include "items/Registration.h"

#include "app/errors/IReloadingLocker.h"
#include "audio/AudioCues.h"
#include "core/assets/DataAssetRegistry.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/carry/CarryItem.h"
#include "items/components/ItemDataModels.h"
#include "items/conditions/ResourceGatherCondition.h"
#include "items/containers/ResourceContainer.h"
#include "stages/StageTokenSource.h"
#include "items/containers/ResourceContainerDataModel.h"
#include "items/equipment/EquipmentDataModel.h"
#include "items/equipment/EquipmentLoaderDelegate.h"
#include "items/components/WearableConfig.h"
#include "items/inventory/InventoryInstaller.h"
#include "items/inventory/InventorySettings.h"
#include "items/locationitems/LocationItem.h"
#include "items/pickups/PickupAnimation.h"
#include "items/pickups/PickupInstaller.h"
#include "items/views/ResourceStorageView.h"
#include "items/pickups/PickupProvider.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/tools/ToolDataConverter.h"
#include "items/tools/ToolHUDView.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "items/views/ResourceAnimationView.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Items {

void RegisterComponents() {
    // The string is independent of the C++ type: renaming the class leaves the registered name
    // alone, while editing the string changes the name by which the component is found.
    Kestrel::Engine::RegisterComponent<InventoryInstaller>("InventoryInstaller");
    // Bound by reference so that the calls below fill the global registry itself and not a local
    // copy.
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<ResourceContainerProvider>("ResourceContainerProvider");
    // Given the stage token by the stage's container (Construct).
    Kestrel::Engine::RegisterComponent<ResourceContainerTweenAnimator>("ResourceContainerTweenAnimator");
    // The cue comes from the Audio namespace, yet it is registered here under its bare class name,
    // without the namespace.
    Kestrel::Engine::RegisterComponent<Audio::SfxCategoryCue>("SfxCategoryCue");
    Kestrel::Engine::RegisterComponent<PickupInstaller>("PickupInstaller");
    registry.Register<PickupProvider>("PickupProvider");
    registry.Register<PickupAnimation>("PickupAnimation");
    Kestrel::Engine::RegisterComponent<ResourceAnimationView>("ResourceAnimationView");
    Kestrel::Engine::RegisterComponent<ResourceDynamicPickupAnimator>("ResourceDynamicPickupAnimator");
    registry.Register<WearableConfig>("WearableConfig");
    registry.Register<LocationItemProvider>("LocationItemProvider");
    registry.Register<ToolHUDViewProvider>("ToolHUDViewProvider");
    registry.Register<CarryItemProvider>("CarryItemProvider");
    registry.Register<CarryItemPanelProvider>("CarryItemPanelProvider");
    // The list above is not complete: further view components are registered inside this call, so
    // look there too before adding one.
    RegisterResourceViewComponents();
}

void RegisterDataAssets(Kestrel::DataAssetRegistry& registry) {
    // No name is passed, so the type argument is all that identifies an asset here. A new data
    // model needs its own line, as registering one type does not bring in related ones.
    registry.Register<ResourceDataModel>();
    registry.Register<InventorySettings>();
    registry.Register<ItemTransactionSettings>();
    registry.Register<ResourceContainerDataModel>();
    registry.Register<ResourceContainerSettings>();
    registry.Register<EquipmentDataModel>();
    registry.Register<EquipmentDataState>();
    registry.Register<PlayerOverrideClips>();
    // Conditions are read inside the data models (a teleport's, a tile's).
    RegisterResourceGatherCondition();
    // The model and its state are separate asset types and each needs its own registration, as
    // with the equipment pair above.
    registry.Register<ToolDataModel>();
    registry.Register<ToolDataState>();
    registry.Register<PickupSystemSettings>();
    registry.Register<LocationItemModel>();
    registry.Register<CarryItemResourceDataModel>();
    registry.Register<CarryItemDataModel>();
    registry.Register<CarryItemSettings>();
}

}  // namespace Cobbleton::Items
