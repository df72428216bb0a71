/*
 * Passes the inventory model's resource updates on through its own event between Initialize and
 * Dispose; a flag makes repeated calls of either do nothing.
 */
#include "ui/hud/HUDModel.h"

#include "items/components/InventoryModel.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::Ui {

HUDModel::HUDModel(std::shared_ptr<Items::InventoryModel> inventory) : inventoryModel(std::move(inventory)) {
    if (!inventoryModel) {
        throw Kestrel::ArgumentNullException("inventoryModel");
    }
}

HUDModel::~HUDModel() {
    // The handler captures this object, so it must be removed from the inventory's event before
    // the object goes.
    Dispose();
}

void HUDModel::Initialize() {
    if (subscribed) {
        return;
    }
    subscription = inventoryModel->OnResourcesUpdate().Add(
        [this](const Items::CountedEntityItem& item) { OnResourceUpdate.Raise(item); });
    subscribed = true;
}

void HUDModel::Dispose() {
    if (subscribed) {
        inventoryModel->OnResourcesUpdate().Remove(subscription);
        subscribed = false;
    }
}

Kestrel::Task<bool> HUDModel::AcquireOpenWindow() {
    co_return true;
}

}  // namespace Cobbleton::Ui
