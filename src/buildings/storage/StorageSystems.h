#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Ecs {
class Filter;
template <class T>
class Stash;
}  // namespace Kestrel::Ecs
namespace Cobbleton::Items {
class InventoryModel;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Ecs::Common {
struct ProcessorComponent;
}

namespace Cobbleton::Buildings {

struct ResourceStorageInputZone;
struct ResourceStorageOutputZone;
struct ResourceStorageCollision;

// Takes one unit of each accepted resource from the player's inventory per completed interval
// while the player stands in an input zone, and reserves room for it until it lands. A full zone,
// or a player holding none of its resources, ends the pass for the frame. Then resets the
// processor of every zone the player left.
class ResourceStorageInputSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>>;
    explicit ResourceStorageInputSystem(std::shared_ptr<Items::InventoryModel> inventory);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool HoldsAny(const ResourceStorageInputZone& zone) const;

    std::shared_ptr<Items::InventoryModel> inventory;
    Kestrel::Ecs::Filter* touched = nullptr;
    Kestrel::Ecs::Filter* exited = nullptr;
    Kestrel::Ecs::Stash<ResourceStorageInputZone>* zones = nullptr;
    Kestrel::Ecs::Stash<ResourceStorageCollision>* collisions = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::ProcessorComponent>* processors = nullptr;
};

// Hands one unit of each stocked resource to the player's inventory per completed interval while
// the player stands in an output zone; an empty zone or an interval still running ends the pass
// for the frame. Then resets the processor of every zone the player left.
class ResourceStorageOutputSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>,
                                             Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    ResourceStorageOutputSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                std::shared_ptr<Quest::QuestEventHandler> questEvents);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    Kestrel::Ecs::Filter* touched = nullptr;
    Kestrel::Ecs::Filter* exited = nullptr;
    Kestrel::Ecs::Stash<ResourceStorageOutputZone>* zones = nullptr;
    Kestrel::Ecs::Stash<ResourceStorageCollision>* collisions = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::ProcessorComponent>* processors = nullptr;
};

// Tracks the player's contact with zones from the player's collision results; without a player
// detector every contact ends.
class ResourceStorageCollisionSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* detectors = nullptr;
    Kestrel::Ecs::Filter* contacts = nullptr;
};

// Late: lands each finished flight in its input zone (a resource the zone does not take is ignored).
class StorageInputCompleteSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* completes = nullptr;
};

}  // namespace Cobbleton::Buildings
