/*
 * Turns a list of inhabitant models with required counts into a condition and counts rescues
 * towards it. The data read from JSON becomes a specification once a hint sprite, if one is used,
 * has loaded; the specification creates conditions, and a condition fills a tracker with one
 * counter per requirement. RescueTrackerSystem raises those counters and the condition compares
 * them with its requirements. Progress sits in two places: the tracker holds the live counts, and
 * the condition state holds the counts last written back by GetConditionState, from which a newly
 * configured tracker resumes.
 */
#include "world/conditions/kinds/RescueCondition.h"

#include <algorithm>

#include "core/assets/IAssetLoader.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Conditions {

namespace {

using BlueprintTask = Kestrel::Task<std::shared_ptr<IConditionSpecification>>;

// Serves const and mutable lists alike. The pointer leads into the vector's own storage, so it
// must not be kept across a push_back. The first match wins, and null means the model is not
// listed.
template <class TCounters>
auto* FindCounter(TCounters& counters, const std::string& modelId) {
    const auto found =
        std::find_if(counters.begin(), counters.end(),
                     [&modelId](const World::InhabitantCount& c) { return c.modelId == modelId; });
    return found == counters.end() ? nullptr : &*found;
}

// Takes everything by value: a coroutine keeps such parameters in its frame, while a reference
// could dangle once the caller has returned.
BlueprintTask BuildBlueprint(Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> load,
                                 std::vector<World::InhabitantCount> counters,
                                 Kestrel::Engine::LocalizedString hint, bool useHint) {
    auto sprite = co_await load;
    co_return std::make_shared<RescueConditionSpecification>(
        std::move(counters),
        std::make_shared<const Conditions::HintData>(std::move(hint), useHint, std::move(sprite)));
}

}  // namespace

void InhabitantSavedConditionData::Count::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("model", model);
    reader("count", count);
    // A count of -3 becomes 0, which a fresh counter at 0 already satisfies.
    count = std::max(count, 0);
}

BlueprintTask InhabitantSavedConditionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const {
    std::vector<World::InhabitantCount> counters;
    counters.reserve(inhabitants.size());
    for (const Count& entry : inhabitants) {
        counters.push_back(World::InhabitantCount{entry.model, entry.count});
    }
    // The factory reads this data before any wait, so the caller need not keep it.
    const auto factory =
        instantiator ? instantiator->Instantiate<HintFactory>() : std::make_shared<HintFactory>(nullptr);
    // Without a hint, a finished task holding a null sprite replaces the load, so BuildBlueprint
    // needs no second path.
    auto load = useHint ? factory->LoadHint(*this, std::move(token))
                        : Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    return BuildBlueprint(std::move(load), std::move(counters), hint, useHint);
}

void InhabitantSavedConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionWithHintData::ReadJson(reader);
    reader("inhabitants", inhabitants);
}

RescueCondition::RescueCondition(std::shared_ptr<const std::vector<World::InhabitantCount>> counters,
                                 std::shared_ptr<World::RescueConditionState> state,
                                 std::shared_ptr<const Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      inhabitantsCounters(std::move(counters)),
      conditionState(std::move(state)) {}

// The clone shares the state object itself, not a copy, so counts written back through one
// condition are seen by the other.
std::shared_ptr<ICondition> RescueCondition::Clone() const {
    return std::make_shared<RescueCondition>(inhabitantsCounters, conditionState, HintData());
}

// Rebuilds the counters from the requirements, clearing first so that configuring twice does not
// double them. With A 3 and B 2 required and A 1 saved, the tracker starts as A 1, B 0.
void RescueCondition::ConfigureTrackerInternal(RescueTracker& tracker) {
    tracker.counters.clear();
    tracker.counters.reserve(inhabitantsCounters->size());
    for (const World::InhabitantCount& required : *inhabitantsCounters) {
        const World::InhabitantCount* saved = FindCounter(conditionState->counters, required.modelId);
        tracker.counters.push_back(saved != nullptr ? *saved : World::InhabitantCount{required.modelId, 0});
    }
}

// An empty requirement list is met at once. Requirements that repeat a model do not add up: listed
// with 2 and 5, it needs 5 rescues, not 7.
bool RescueCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                            RescueTracker& tracker) {
    for (const World::InhabitantCount& required : *inhabitantsCounters) {
        const World::InhabitantCount* reached = FindCounter(tracker.counters, required.modelId);
        if (reached == nullptr || reached->count < required.count) {
            return false;
        }
    }
    return true;
}

// Overwrites the saved counts instead of adding to them, so repeated calls give the same result:
// saved 1 and live 3 give 3, not 4. Saved models that the tracker lacks are left as they are.
std::shared_ptr<World::ConditionState> RescueCondition::GetConditionState(RescueTracker& tracker) {
    for (const World::InhabitantCount& counter : tracker.counters) {
        if (World::InhabitantCount* saved = FindCounter(conditionState->counters, counter.modelId)) {
            *saved = counter;
        } else {
            conditionState->counters.push_back(counter);
        }
    }
    return conditionState;
}

RescueConditionSpecification::RescueConditionSpecification(std::vector<World::InhabitantCount> counters,
                                                           std::shared_ptr<const Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)),
      inhabitantsCounters(std::make_shared<const std::vector<World::InhabitantCount>>(std::move(counters))) {}

std::shared_ptr<ICondition> RescueConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<World::RescueConditionState> state) const {
    return std::make_shared<RescueCondition>(inhabitantsCounters, std::move(state), hintData);
}

std::shared_ptr<ICondition> RescueConditionSpecification::CreateCondition(const std::string&) const {
    return std::make_shared<RescueCondition>(inhabitantsCounters,
                                             std::make_shared<World::RescueConditionState>(), hintData);
}

void RescueTrackerSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    rescueTrackerFilter = &world.Filter().With<RescueTracker>().Build();
    rescueTrackerStash = &world.GetStash<RescueTracker>();
    rescueTrackedStash = &world.GetStash<RescueTrackedFlag>();
}

// Skipping flagged inhabitants keeps a rescue from being counted again in later updates.
Kestrel::Ecs::FilterBuilder& RescueTrackerSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.Without<RescueTrackedFlag>();
}

void RescueTrackerSystem::Process(Kestrel::Ecs::Entity entity, Units::InhabitantPerformedComponent&,
                                  Units::InhabitantComponent& inhabitant, float) {
    rescueTrackerFilter->ForEachHolding(
        *rescueTrackerStash, [&inhabitant](Kestrel::Ecs::Entity trackerEntity, RescueTracker& tracker) {
            // A tracker that is not tracking now misses this rescue for good, because the
            // inhabitant is flagged below in either case.
            if (!tracker.ShouldTrack()) {
                return;
            }
            for (World::InhabitantCount& counter : tracker.counters) {
                // The loop goes on after a match: counters that repeat a model must rise together,
                // since the check reads the first one and the write-back keeps the last.
                if (counter.modelId == inhabitant.id) {
                    ++counter.count;
                    Extensions::SetDirty(trackerEntity);
                }
            }
        });
    // Set after the loop over the trackers, so one rescue can reach several conditions, and set
    // even if no counter matched.
    rescueTrackedStash->TryAdd(entity);
}

}  // namespace Cobbleton::Ecs::Conditions
