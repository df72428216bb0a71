#pragma once

#include <memory>
#include <vector>

#include "items/receivers/ItemReceiver.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Items {

class ItemReceiverBalloon;

// A receiver that shows what is still missing in its balloon (the balloon belongs to the owner
// that spawned it).
struct ItemReceiverView {
    // Reused by the view system each time it updates the balloon.
    std::vector<ReceivedItemData> remainItems;
    std::shared_ptr<ItemReceiverBalloon> balloon;
};

// Late: a receiver's balloon is shown while it is not filled and hidden once it is (when its
// storage changed); the balloons of unfilled receivers are updated against the player when the
// player is created or the player's storage changed.
class ItemReceiverViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateAgainst(Kestrel::Ecs::Entity player);

    Kestrel::Ecs::Filter* changedReceivers = nullptr;
    Kestrel::Ecs::Filter* receivers = nullptr;
    Kestrel::Ecs::Filter* createdPlayers = nullptr;
    Kestrel::Ecs::Filter* changedPlayers = nullptr;
};

}  // namespace Cobbleton::Items
