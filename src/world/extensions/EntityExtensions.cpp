/*
 * Wraps common entity bookkeeping, such as flags, linked destruction and registries of other
 * entities, in short calls that look up the right stash. Functions that add something go through
 * WorldOf and throw when the entity has no live world. Those that query or remove treat that case
 * as nothing to do. Several return the entity they were given, so calls can be nested.
 */
#include "world/extensions/EntityExtensions.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "world/common/EntityRegistry.h"
#include "world/common/destroy/AlsoDestroy.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Ecs::Extensions {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace Detail {

// Turns a missing world into an exception that names the entity by index and generation, so
// callers can use the reference without a check.
World& WorldOf(const Entity& entity) {
    World* world = entity.World();
    if (world == nullptr) {
        throw Kestrel::InvalidOperationException(fmt::format(
            "[ECS] Entity {}:{} does not belong to a live world", entity.index, entity.generation));
    }
    return *world;
}

}  // namespace Detail

Entity SetDirty(const Entity& entity) {
    Detail::WorldOf(entity).GetStash<Database::IsDirtyFlag>().TryAdd(entity);
    return entity;
}

// Returns false for an entity without a world, as well as when there was no flag to remove.
bool RemoveDirty(const Entity& entity) {
    World* world = entity.World();
    return world != nullptr && world->GetStash<Database::IsDirtyFlag>().Remove(entity);
}

void MarkToRemove(const Entity& entity) {
    Detail::WorldOf(entity).GetStash<Common::OneFrame::DestroyEntityFlag>().TryAdd(entity);
}

Entity DestroyWithSystems(const Entity& entity) {
    Detail::WorldOf(entity).GetStash<Common::Destroy::DestroyOnDisposeFlag>().Set(entity, {});
    return entity;
}

// The link is stored on `with`, which lists `entity`, so it is `with` that needs a live world; the
// return value is still `entity`.
Entity DestroyWith(const Entity& entity, const Entity& with) {
    auto& stash = Detail::WorldOf(with).GetStash<Common::Destroy::AlsoDestroy>();
    if (auto* also = stash.TryGet(with)) {
        // An existing list is extended in place; setting a new one would lose the entities already
        // linked.
        also->Add(entity);
        return entity;
    }
    Common::Destroy::AlsoDestroy also;
    also.Add(entity);
    stash.Set(with, std::move(also));
    return entity;
}

Entity AddRegistry(const Entity& entity, const Entity& target) {
    auto& stash = Detail::WorldOf(entity).GetStash<Common::EntityRegistry>();
    if (auto* registry = stash.TryGet(entity)) {
        registry->Add(target);
        return entity;
    }
    auto registry = Common::EntityRegistry::Create();
    // The target goes in before the registry is moved into the stash, as the local one is not to
    // be used afterwards.
    registry.Add(target);
    stash.Set(entity, std::move(registry));
    return entity;
}

bool HasInRegistry(const Entity& entity, const Entity& target) {
    World* world = entity.World();
    if (world == nullptr) {
        return false;
    }
    const auto* registry = world->GetStash<Common::EntityRegistry>().TryGet(entity);
    return registry != nullptr && registry->Has(target);
}

// With destroyEmpty, removing the last target also drops the registry component; otherwise an
// empty one stays. HasInRegistry answers false in both cases.
Entity RemoveRegistry(const Entity& entity, const Entity& target, bool destroyEmpty) {
    World* world = entity.World();
    if (world == nullptr) {
        return entity;
    }
    auto& stash = world->GetStash<Common::EntityRegistry>();
    if (auto* registry = stash.TryGet(entity)) {
        registry->Remove(target);
        if (destroyEmpty && registry->IsEmpty()) {
            // The registry pointer refers to the component removed here, so it must not be used
            // after this.
            stash.Remove(entity);
        }
    }
    return entity;
}

bool HasTimer(const Entity& entity) {
    World* world = entity.World();
    return world != nullptr && world->GetStash<Timers::Timer>().Has(entity);
}

}  // namespace Cobbleton::Ecs::Extensions
