/*
 * Gives access to a world object's components through one entity handle. OnGetAspectFactory must
 * first cache the stashes of a world; then SetEntity picks the entity, and the accessors look its
 * components up anew on each call.
 */
#pragma once

#include "platform/ecs/Aspect.h"
#include "platform/ecs/World.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Stages {

// A world object's common components: its ids, transform and collider. As a filter extension
// (builder.Extend<WorldObjectAspect>()) it asks for all three.
struct WorldObjectAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Entity Entity() const { return entity; }
    void SetEntity(Kestrel::Ecs::Entity value) { entity = value; }
    WorldObjectComponent& Object() const { return objects->Get(entity); }
    Ecs::Common::TransformComponent& Transform() const { return transforms->Get(entity); }
    Ecs::Common::PhysicsComponent& Physics() const { return physics->Get(entity); }
    // Needed for an entity that did not come through a filter built with Extend, which already
    // demands the collider.
    bool HasPhysics() const { return physics->Has(entity); }

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        objects = &world.GetStash<WorldObjectComponent>();
        transforms = &world.GetStash<Ecs::Common::TransformComponent>();
        physics = &world.GetStash<Ecs::Common::PhysicsComponent>();
    }
    // Keep this list equal to what the accessors read, or a filtered entity could lack a
    // component.
    static void Extend(Kestrel::Ecs::FilterBuilder& rootFilter) {
        rootFilter.With<WorldObjectComponent>()
            .With<Ecs::Common::TransformComponent>()
            .With<Ecs::Common::PhysicsComponent>();
    }

    // Not owned, and null until OnGetAspectFactory runs.
    Kestrel::Ecs::Stash<WorldObjectComponent>* objects = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::TransformComponent>* transforms = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::PhysicsComponent>* physics = nullptr;
};

}  // namespace Cobbleton::Stages
