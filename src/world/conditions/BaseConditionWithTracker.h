#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <typeindex>

#include "platform/ecs/World.h"
#include "world/conditions/BaseCondition.h"
#include "world/conditions/ICondition.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::Ecs::Conditions {

// A kind whose progress lives in a tracker component on the condition's entity: OnAdd puts the
// tracker there, filled from the kind's definition and saved record; once the condition is found
// met its tracker stops tracking, so it stays met. One condition per tracked kind per entity.
template <class TTracker>
requires std::derived_from<TTracker, IConditionTracker>
class BaseConditionWithTracker : public BaseCondition, public IConditionWithTracker {
public:
    using Tracker = TTracker;

    explicit BaseConditionWithTracker(std::shared_ptr<const Conditions::HintData> hint)
        : BaseCondition(std::move(hint)) {}

    // Replaces a tracker of the same type already on the entity.
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override {
        TTracker tracker{};
        ConfigureTracker(world, entity, tracker);
        world.GetStash<TTracker>().Set(entity, std::move(tracker));
    }

    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override {
        world.GetStash<TTracker>().Remove(entity);
    }

    // Fails (the stash's missing-component error) when the entity has no tracker of the kind.
    std::shared_ptr<World::ConditionState> GetCurrentState(Kestrel::Ecs::Entity entity) override {
        return GetConditionState(entity.World()->GetStash<TTracker>().Get(entity));
    }

    bool IsPersistent() const override { return true; }

    std::type_index TrackerType() const override { return typeid(TTracker); }

    // Fills the tracker, then lets it track only while the condition is not met yet.
    void ConfigureTracker(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, TTracker& tracker) {
        ConfigureTrackerInternal(tracker);
        tracker.SetShouldTrack(!IsTrackerConditionMet(world, entity, tracker));
    }

    // The tracked evaluation without the call through IsConditionMet.
    bool UpdateIsMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) final {
        isMet = IsTrackedConditionMet(world, entity);
        return isMet;
    }

protected:
    bool IsConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) final {
        return IsTrackedConditionMet(world, entity);
    }

    // The kind fills the tracker from its definition and its saved record.
    virtual void ConfigureTrackerInternal(TTracker& tracker) = 0;
    virtual bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                                       TTracker& tracker) = 0;
    // Writes the tracker's progress into the condition's record and returns that record.
    virtual std::shared_ptr<World::ConditionState> GetConditionState(TTracker& tracker) = 0;

private:
    // Fails (the stash's missing-component error) when the entity has no tracker of the kind.
    bool IsTrackedConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
        // Evaluated every frame: the store is looked up once per world (world ids are never reused).
        if (trackerWorldId != world.Id()) [[unlikely]] {
            trackerStash = &world.GetStash<TTracker>();
            trackerWorldId = world.Id();
        }
        TTracker& tracker = trackerStash->Get(entity);
        const bool met = IsTrackerConditionMet(world, entity, tracker);
        if (met) {
            tracker.SetShouldTrack(false);
        }
        return met;
    }

    std::uint32_t trackerWorldId = 0;
    Kestrel::Ecs::Stash<TTracker>* trackerStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Conditions
