/*
 * Sets up the inventory bindings of a context. InventoryModel is built in a sub-container and
 * exposed to the outer one, which holds the HUD delay service, the animator settings and the
 * backpack directly.
 */
#include "items/inventory/InventoryInstaller.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "core/assets/DataAssetFields.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/inventory/InventorySettings.h"
#include "platform/di/Container.h"
#include "ui/hud/HUDInventoryDelayService.h"
#include "ui/hud/HUDResourceAnimatorSettings.h"

namespace Cobbleton::Items {

void InventoryInstaller::DeclareFields(Kestrel::Engine::FieldList<InventoryInstaller>& fields) {
    fields.Add("inventorySettings", &InventoryInstaller::inventorySettings)
        .Add("animatorSettings", &InventoryInstaller::animatorSettings);
}

void InventoryInstaller::InstallBindings(Kestrel::Di::Container& c) {
    const std::shared_ptr<Kestrel::Di::Container> sub = c.CreateSubContainerWithKernel();
    sub->Bind<InventoryModel>().AsSingle();
    // Bound only in the sub-container, so the model can resolve the settings while the outer
    // container gets no binding for them here. Unset settings are left unbound.
    if (inventorySettings) {
        sub->BindInstance(inventorySettings);
    }
    // Forwards to the sub-container's single model, so both containers give out the same instance.
    c.Bind<InventoryModel>().FromSubContainerResolve(sub).AsSingle();
    c.Bind<Ui::HUDInventoryDelayService>().AsSingle();
    if (animatorSettings) {
        c.BindInstance(animatorSettings);
    }
    c.Bind<BackpackModel>().AsSingle();
}

}  // namespace Cobbleton::Items
