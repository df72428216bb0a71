#pragma once

#include <concepts>

#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {

class World;

// A typed view over several components of one entity: a small copyable struct holding the entity
// and the stashes it reads. Its OnGetAspectFactory(world) takes the stashes once per world;
// each view handed out by the factory is a copy of that prototype pointed at one entity.
// An aspect that should narrow filters also declares a static Extend(FilterBuilder&) that adds
// the types it needs, used through FilterBuilder::Extend<TAspect>().
struct Aspect {
    Ecs::Entity entity;
};

template <class T>
concept AspectType = std::copyable<T> && std::default_initializable<T> && requires(T aspect, World& world) {
    aspect.OnGetAspectFactory(world);
    { aspect.entity } -> std::convertible_to<Entity>;
};

// Made once per world and aspect type (World::GetAspectFactory<T>()).
template <AspectType T>
class AspectFactory {
public:
    explicit AspectFactory(World& world) { prototype_.OnGetAspectFactory(world); }

    T Get(const Entity& entity) const {
        T aspect = prototype_;
        aspect.entity = entity;
        return aspect;
    }

private:
    T prototype_{};
};

}  // namespace Kestrel::Ecs
