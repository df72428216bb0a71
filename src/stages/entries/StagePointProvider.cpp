/*
 * Puts a StagePoint on the provider's entity and takes it off again; an unset point is replaced
 * here by the provider's own transform, so the component receives a usable reference.
 */
#include "stages/entries/StagePointProvider.h"

#include "platform/ecs/World.h"

namespace Cobbleton::Stages {

void StagePointProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    world.GetStash<StagePoint>().Set(
        entity,
        StagePoint{entry, point ? point : Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&GetTransform())});
}

void StagePointProvider::RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    world.GetStash<StagePoint>().Remove(entity);
}

}  // namespace Cobbleton::Stages
