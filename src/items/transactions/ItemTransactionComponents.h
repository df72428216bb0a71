#pragma once

#include <memory>
#include <string>

#include "items/components/CountedItems.h"
#include "items/components/TransactionId.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Items {

// A transfer in flight, on an entity of its own: `transactionId` is the receiver's pending
// transaction (RegisterIncomingTransaction); the giver has already lost the item.
struct ItemTransaction {
    TransactionId transactionId;
    Kestrel::Ecs::Entity sender;
    Kestrel::Ecs::Entity receiver;
    CountedEntityItem item;
};

// One-frame (cleanup): the flight started / landed this frame.
struct ItemTransactionStartFrame {};
struct ItemTransactionCompleteFrame {};

// On one entity of the world once the stage's saved transfers have been read.
struct ItemTransactionLoadedFlag {};

// A saved transfer to complete at once, its template loaded.
struct ItemTransactionRestoreRequest {
    std::string transactionId;
    CountedEntityItem item;
};

// The pooled model that flies with a transfer, and the template it was taken for.
struct ItemTransactionSkin {
    std::shared_ptr<Kestrel::Engine::Transform> skin;
    Kestrel::Engine::Transform* key = nullptr;
};

}  // namespace Cobbleton::Items
