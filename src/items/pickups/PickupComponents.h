#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/records/ItemSourceType.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Engine {
class Collider;
}

namespace Cobbleton::Items {

class PickupAnimation;
class PickupProvider;

// Where dropped items fly from, or around which they land.
struct SpawnOrigin {
    Kestrel::Engine::Vector3 origin;
    float radius = 0;
};

// Request (on an entity of its own, removed after one pass): scatter one pickup per element of
// `items`. `source` is told (PickupDroppedFrame) when its pickups land.
struct SpawnPickup {
    std::vector<CountedEntityItem> items;
    SpawnOrigin sourceOrigin;
    SpawnOrigin targetOrigin;
    Kestrel::Ecs::Entity source;
    bool autoPickup = false;
    ItemSourceType sourceType = ItemSourceType::ResourceContainer;
    std::string originId;
};

// What a pickup is: its unique id (5 hex digits for dropped ones), item and where it came from.
struct PickupInfo {
    std::string id;
    CountedEntityItem item;
    ItemSourceType sourceType = ItemSourceType::ResourceContainer;
    std::string originId;
};

// On a one-shot entity: place a pickup at once (immediate) or after `delay` fly it from the start
// to the end point.
struct InstantiatePickup {
    PickupInfo info;
    Kestrel::Ecs::Entity source;
    bool immediate = false;
    Kestrel::Engine::Vector3 startPosition;
    Kestrel::Engine::Vector3 endPosition;
    float delay = 0;
    bool autoPickup = false;
};

// A pickup object. Pooled pickups hold the skin instance they took from the skin pool
// (`skinInstance`); location items point `skin` at their own model and have no provider.
struct Pickup {
    Kestrel::Engine::Ref<PickupAnimation> idleAnimation;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> collider;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> skin;
    std::shared_ptr<Kestrel::Engine::Transform> skinInstance;
    PickupInfo info;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    std::shared_ptr<PickupProvider> provider;
};

// During the flight out of the source.
struct PickupDrop {
    Kestrel::Ecs::Entity source;
    bool autoPickup = false;
};

// A lying pickup that expires.
struct PickupLifetime {
    float timeLeft = 0;
};

// The pickup goes back to its pools in the cleanup phase.
struct DespawnPickup {};

// One-frame (cleanup), on a drop source: one of its pickups landed this frame.
struct PickupDroppedFrame {};

// On a lying pickup: `collector` collects it (the unit may be gone when it is handled).
struct PickupCollectRequest {
    Kestrel::Ecs::Entity collector;
};

// On a pickup flying into its collector.
struct PickupCollect {
    Kestrel::Ecs::Entity collector;
};

// One-frame (cleanup): the pickup's collection started / it arrived.
struct PickupCollectionStartFrame {};
struct PickupCollectionCompleteFrame {};

// On a one-frame entity: a collector stored an item. Tools and equipment are stored from it.
struct StoreItem {
    CountedEntityItem item;
    Kestrel::Ecs::Entity collector;
    ItemSourceType sourceType = ItemSourceType::ResourceContainer;
    std::string originId;
};

// On a one-frame entity: play the collect effect of `resourceEntity` (an item template) on the
// collector.
struct PlayCollectedVFXRequest {
    Kestrel::Ecs::Entity collector;
    Kestrel::Ecs::Entity resourceEntity;
};

// On one-frame entities: write / forget a pickup's saved record.
struct AddPickupSerialization {
    PickupInfo info;
    Kestrel::Engine::Vector3 position;
};

struct RemovePickupSerialization {
    std::string id;
    Kestrel::Ecs::Entity item;
};

// On the stage's pickup-loading entity once every saved pickup has its placing request.
struct PickupsLoadedFlag {};

}  // namespace Cobbleton::Items
