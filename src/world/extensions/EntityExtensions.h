#pragma once

#include <utility>

#include "platform/ecs/World.h"

namespace Cobbleton::Ecs::Extensions {

// Helpers every system uses on an entity; the entity's own world serves them. The ones that add
// a component throw InvalidOperationException when the entity is not alive; the ones that remove
// or ask do nothing (answer false) for an entity whose world is gone.

namespace Detail {
// The entity's world; throws InvalidOperationException when it is gone (or the entity is null).
Kestrel::Ecs::World& WorldOf(const Kestrel::Ecs::Entity& entity);
}  // namespace Detail

// Adds IsDirtyFlag unless present: the entity's saved record is to be rewritten.
Kestrel::Ecs::Entity SetDirty(const Kestrel::Ecs::Entity& entity);
// Removes IsDirtyFlag; true when it was there.
bool RemoveDirty(const Kestrel::Ecs::Entity& entity);
// Adds DestroyEntityFlag unless present: the entity goes in this frame's cleanup.
void MarkToRemove(const Kestrel::Ecs::Entity& entity);
// Sets DestroyOnDisposeFlag: the entity goes when the stage's system group is removed.
Kestrel::Ecs::Entity DestroyWithSystems(const Kestrel::Ecs::Entity& entity);
// Puts the entity into the owner's AlsoDestroy set (made, with a pooled set, when missing), so it
// is destroyed together with the owner.
Kestrel::Ecs::Entity DestroyWith(const Kestrel::Ecs::Entity& entity, const Kestrel::Ecs::Entity& with);
// Appends target to the entity's EntityRegistry (made, with a pooled list, when missing).
Kestrel::Ecs::Entity AddRegistry(const Kestrel::Ecs::Entity& entity, const Kestrel::Ecs::Entity& target);
// True when the entity has an EntityRegistry that lists target.
bool HasInRegistry(const Kestrel::Ecs::Entity& entity, const Kestrel::Ecs::Entity& target);
// Removes the first occurrence of target from the entity's registry, if it has one; with
// destroyEmpty, an empty registry then loses its component (its list goes back to the pool).
Kestrel::Ecs::Entity RemoveRegistry(const Kestrel::Ecs::Entity& entity, const Kestrel::Ecs::Entity& target,
                                    bool destroyEmpty);
// Whether the entity has a Timer.
bool HasTimer(const Kestrel::Ecs::Entity& entity);

// The chained forms build an entity in one expression:
//     SetComponentChained(AddComponentChained<IsActive>(world.CreateEntity()), UniqueIdComponent{id});

// Adds a default T (logs an error and keeps the present one when there is one).
template <class T>
Kestrel::Ecs::Entity AddComponentChained(const Kestrel::Ecs::Entity& entity) {
    Detail::WorldOf(entity).GetStash<T>().Add(entity);
    return entity;
}

// Adds the given T, with the same rule when one is present.
template <class T>
Kestrel::Ecs::Entity AddComponentChained(const Kestrel::Ecs::Entity& entity, T component) {
    Detail::WorldOf(entity).GetStash<T>().Add(entity, std::move(component));
    return entity;
}

template <class T>
Kestrel::Ecs::Entity RemoveComponentChained(const Kestrel::Ecs::Entity& entity) {
    if (Kestrel::Ecs::World* world = entity.World()) {
        world->GetStash<T>().Remove(entity);
    }
    return entity;
}

// Sets T to the given value, adding it when missing.
template <class T>
Kestrel::Ecs::Entity SetComponentChained(const Kestrel::Ecs::Entity& entity, T component) {
    Detail::WorldOf(entity).GetStash<T>().Set(entity, std::move(component));
    return entity;
}

// Adds a default T unless present; a present one keeps its value.
template <class T>
Kestrel::Ecs::Entity TryAddComponentChained(const Kestrel::Ecs::Entity& entity) {
    Detail::WorldOf(entity).GetStash<T>().TryAdd(entity);
    return entity;
}

}  // namespace Cobbleton::Ecs::Extensions
