#pragma once

#include <concepts>

#include "platform/ecs/World.h"
#include "world/conditions/ICondition.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {

// The base of tracking systems that match every tracker of a kind against every entity of a
// target filter: ProcessTrackerTarget for each pair, trackers in filter order, each against every
// target. Every tracker is passed, whatever its ShouldTrack; the subclass decides.
template <class TTracker>
requires std::derived_from<TTracker, IConditionTracker>
class BaseConditionTrackSystem : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override {
        Kestrel::Ecs::World& world = *World();
        Kestrel::Ecs::FilterBuilder targetBuilder = world.Filter();
        targetFilter = &BuildTargetFilter(targetBuilder).Build();
        Kestrel::Ecs::FilterBuilder trackBuilder = world.Filter();
        trackFilter = &BuildTrackFilter(trackBuilder).template With<TTracker>().Build();
        trackerStash = &world.GetStash<TTracker>();
        InitializeStashes();
    }

    void OnUpdate(float) override {
        if (trackFilter->IsEmpty() || targetFilter->IsEmpty()) {
            return;
        }
        trackFilter->ForEachHolding(*trackerStash,
                                    [this](Kestrel::Ecs::Entity trackerEntity, TTracker& tracker) {
                                        for (Kestrel::Ecs::Entity target : *targetFilter) {
                                            ProcessTrackerTarget(trackerEntity, tracker, target);
                                        }
                                    });
    }

protected:
    virtual Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) = 0;
    // Narrows the tracker entities; the base adds TTracker.
    virtual Kestrel::Ecs::FilterBuilder& BuildTrackFilter(Kestrel::Ecs::FilterBuilder& builder) {
        return builder;
    }
    virtual void InitializeStashes() {}
    virtual void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, TTracker& tracker,
                                      Kestrel::Ecs::Entity target) = 0;

    Kestrel::Ecs::Filter* targetFilter = nullptr;
    Kestrel::Ecs::Filter* trackFilter = nullptr;
    Kestrel::Ecs::Stash<TTracker>* trackerStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Conditions
