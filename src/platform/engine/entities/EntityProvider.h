#pragma once

#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Ecs {

class World;

// Gives a scene object an entity of the default world (World::Default()): the ECS framework's
// scene-side provider. Every provider on one object shares one entity.
//
// When: the entity is made when the object is initialised, that is when the first provider on it
// awakes (the object's first activation in a loaded scene: at scene load, at instantiation, or when
// it is first activated). That provider puts every provider's component of the object on the entity
// (component order, enabled or not), then each one's Initialize runs, in the same order, before
// Instantiate or the activation returns; a provider added to an initialised object joins at its own
// Awake. A template's objects never awake, so a template has no entity.
//
// Deactivation and disabling change nothing: the entity keeps its components, so the objects of a
// closed tile, deactivated after the stage loaded, stay in the world.
// Destruction: a provider's Deinitialize runs from its OnDestroy (with the entity still there); a
// destroyed provider takes its component off the entity, and when the last provider of the object goes
// (the object itself destroyed, or each provider) the entity is disposed, if it is still alive. An
// entity disposed by the world meanwhile is left as it is (Entity() then reports it not alive).
// Without a default world the provider logs an error and the object gets no entity.
class EntityProvider : public Engine::Component {
public:
    // The object's entity; null before initialisation.
    const Entity& GetEntity() const { return entity_; }
    bool IsInitialized() const { return initialized_; }
    // The entity's world while it exists.
    World* GetWorld() const { return entity_.World(); }

protected:
    EntityProvider() = default;
    // After the entity holds every provider's component.
    virtual void Initialize() {}
    // Before the provider's component leaves the entity.
    virtual void Deinitialize() {}

private:
    void Awake() final;
    void OnDestroy() final;

    // Puts (takes) this provider's own component on (off) the entity; plain entity providers have none.
    virtual void AddComponentTo(World& world, const Entity& entity) {
        (void)world;
        (void)entity;
    }
    virtual void RemoveComponentFrom(World& world, const Entity& entity) {
        (void)world;
        (void)entity;
    }

    void Join(const Entity& entity);

    Entity entity_;
    bool initialized_ = false;
    bool gone_ = false;
};

}  // namespace Kestrel::Ecs
