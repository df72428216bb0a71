#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Items {

class InventoryModel;

// Keeps the inventory model and the player's storage equal, once per frame: what the frame
// recorded on the player's storage so far goes into the model (as mirror changes), and what other
// code changed in the model directly goes into the storage (recorded with type 0 and no origin).
// Storage changes recorded later in the frame are the later writer's to mirror.
class InventoryModelBackportSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<InventoryModel>>;
    explicit InventoryModelBackportSystem(std::shared_ptr<InventoryModel> model);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<InventoryModel> model;
    // The model's own changes since the last update: (template entity, amount).
    std::vector<CountedEntityItem> input;
    std::vector<CountedEntityItem> output;
    std::optional<Kestrel::EventSubscription> addSubscription;
    std::optional<Kestrel::EventSubscription> removeSubscription;
    Kestrel::Ecs::Filter* changedPlayers = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

}  // namespace Cobbleton::Items
