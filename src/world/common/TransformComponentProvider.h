#pragma once

#include "platform/engine/entities/EntityProvider.h"

namespace Cobbleton::Ecs::Common {

// Scene side of TransformComponent: gives the object's entity a TransformComponent holding the
// object's own transform (scene files: {"type": "TransformComponentProvider"}).
class TransformComponentProvider final : public Kestrel::Ecs::EntityProvider {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Ecs::Common
