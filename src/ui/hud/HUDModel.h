#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Cobbleton::Items {
class InventoryModel;
struct CountedEntityItem;
}  // namespace Cobbleton::Items

namespace Cobbleton::Ui {

// What the HUD reads of the game: every inventory change, re-raised for its views.
class HUDModel final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>>;
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>;
    explicit HUDModel(std::shared_ptr<Items::InventoryModel> inventoryModel);
    ~HUDModel() override;

    void Initialize() override;
    void Dispose() override;
    // Always allowed for now.
    Kestrel::Task<bool> AcquireOpenWindow();

    Kestrel::Event<const Items::CountedEntityItem&> OnResourceUpdate;

private:
    std::shared_ptr<Items::InventoryModel> inventoryModel;
    Kestrel::EventSubscription subscription{};
    bool subscribed = false;
};

}  // namespace Cobbleton::Ui
