#pragma once

#include <memory>

#include "platform/engine/objects/Ref.h"

namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Ecs {

namespace Systems {
class WorldSystemGroup;
}

// The single service through which the game pushes and removes its system groups and reaches the
// one ECS world. The world runs the loaded groups in every phase in ascending id, at most one
// group per id.
class ICobbleWorld {
public:
    virtual ~ICobbleWorld() = default;

    // Loads the group: it joins the world at the start of the next update phase (its members
    // awake then, in list order) and runs from then on. A group whose id is waiting to join is
    // rejected at once with ArgumentException; one whose id is running is rejected (logged) when it
    // would join.
    virtual void PushSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) = 0;
    // Removes the most recently pushed group still loaded; nothing when none is.
    virtual void PopSystems() = 0;
    // Removes the group (the same object, its earliest push) if loaded; nothing otherwise.
    // Removal disposes every member.
    virtual void RemoveSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) = 0;
    virtual Kestrel::Ecs::World& Get() = 0;
    // The transform of the first entity (in filter order) that has a TransformComponent and
    // ControlledByPlayer; empty when there is none.
    virtual Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() = 0;
    // Whether an entity carries WorldReadyFlag.
    virtual bool IsWorldReady() = 0;
    // Disposes the ECS world: every group, plugin group and entity. A reload does this before the
    // boot scene loads again; the world runs nothing afterwards.
    virtual void Dispose() = 0;
};

}  // namespace Cobbleton::Ecs
