/*
 * Ties one entity's lifetime to the providers on a game object. The first to awake creates the
 * entity and joins its siblings, and the last to go disposes it. Two flags steer this:
 * initialized_ is set on joining and not cleared afterwards, while gone_ marks a provider whose
 * destruction has begun, so siblings pass over it.
 */
#include "platform/engine/entities/EntityProvider.h"

#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Ecs {

void EntityProvider::Join(const Entity& entity) {
    entity_ = entity;
    if (World* world = entity.World()) {
        AddComponentTo(*world, entity);
    }
}

void EntityProvider::Awake() {
    // An earlier sibling's Awake may have joined and initialised this provider already.
    if (initialized_) {
        return;
    }
    std::vector<EntityProvider*> providers;
    GetGameObject().GetComponents(providers);
    // A sibling already made the entity: join it.
    for (EntityProvider* provider : providers) {
        if (provider != this && provider->initialized_ && !provider->gone_) {
            Join(provider->entity_);
            initialized_ = true;
            Initialize();
            return;
        }
    }
    World* world = World::Default();
    if (world == nullptr) {
        Engine::Debug::LogError("[ECS] No world to give \"" + Name() + "\" its entity");
        return;
    }
    const Entity entity = world->CreateEntity();
    std::vector<EntityProvider*> joined;
    for (EntityProvider* provider : providers) {
        if (!provider->initialized_ && !provider->gone_) {
            provider->Join(entity);
            provider->initialized_ = true;
            joined.push_back(provider);
        }
    }
    // Initialize after every component is on the entity; one that throws does not stop the others.
    for (EntityProvider* provider : joined) {
        try {
            provider->Initialize();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

void EntityProvider::OnDestroy() {
    if (!initialized_ || gone_) {
        // Marked even without an entity, so a sibling awaking later does not join this provider to
        // one.
        gone_ = true;
        return;
    }
    gone_ = true;
    try {
        Deinitialize();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
    World* world = entity_.World();
    // The entity may have been disposed by the world or during Deinitialize, and then there is no
    // component left to remove.
    if (world == nullptr || !world->IsAlive(entity_)) {
        return;
    }
    RemoveComponentFrom(*world, entity_);
    std::vector<EntityProvider*> providers;
    GetGameObject().GetComponents(providers);
    for (EntityProvider* provider : providers) {
        // Any other live provider on the same entity keeps it. Of three providers, the first two
        // destroyed return here and the third goes on to dispose the entity.
        if (provider != this && provider->initialized_ && !provider->gone_ && provider->entity_ == entity_) {
            return;
        }
    }
    world->DisposeEntity(entity_);
}

}  // namespace Kestrel::Ecs
