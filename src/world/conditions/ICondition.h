#pragma once

#include <memory>
#include <typeindex>

#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::World {
class ConditionState;
}

namespace Cobbleton::Ecs::Conditions {

class HintData;

// A live condition of one entity (a handler, an inhabitant): refreshed by OnUpdate, read by IsMet.
class ICondition {
public:
    virtual ~ICondition() = default;

    // Met at the last OnUpdate.
    virtual bool IsMet() const = 0;
    // The hint shown for it; may be empty.
    virtual const std::shared_ptr<const Conditions::HintData>& HintData() const = 0;
    // Called once, on the entity that carries the condition (tracked kinds put their tracker there).
    virtual void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
    virtual void OnUpdate(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
    virtual void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
    // A fresh copy of the condition.
    virtual std::shared_ptr<ICondition> Clone() const = 0;

    // OnUpdate, then IsMet, in one call: what the per-frame evaluation uses.
    virtual bool UpdateIsMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
        OnUpdate(world, entity);
        return IsMet();
    }
};

// A condition whose progress lives in a tracker component and is saved as a ConditionState.
class IConditionWithTracker {
public:
    virtual ~IConditionWithTracker() = default;

    // Whether the handler writer saves its progress.
    virtual bool IsPersistent() const = 0;
    // Copies the tracker's progress (on the entity) into the condition's record and returns it:
    // always the same record object.
    virtual std::shared_ptr<World::ConditionState> GetCurrentState(Kestrel::Ecs::Entity entity) = 0;
    // The type of its tracker component (one per kind on an entity).
    virtual std::type_index TrackerType() const = 0;
};

// The base of every tracker component: tracking systems skip trackers that no longer track.
struct IConditionTracker {
    bool ShouldTrack() const { return shouldTrack; }
    void SetShouldTrack(bool value) { shouldTrack = value; }

    bool shouldTrack = false;
};

}  // namespace Cobbleton::Ecs::Conditions
