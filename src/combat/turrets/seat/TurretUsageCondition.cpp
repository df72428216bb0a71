/*
 * Builds a condition that is met once the recorded turret uses cover its list of turrets. The data
 * read from JSON makes a specification, the specification makes conditions, and a condition hands
 * its state to its tracker. The track system appends a turret's id to that state when a jump in
 * ends, and the condition checks the list against its own. The two sides meet in the shared state
 * object: one writes it, the other reads it.
 */
#include "combat/turrets/seat/TurretUsageCondition.h"

#include <algorithm>

#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "platform/json/Reader.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

// Nothing is deferred here: the task returned is already complete. The model link gives a single
// id, so the specification gets a list of one, though the condition itself handles longer lists.
Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> TurretUsageConditionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const {
    std::shared_ptr<Ecs::Conditions::IConditionSpecification> condition =
        std::make_shared<TurretUsageConditionSpecification>(
            std::vector<std::string>{turret.Id()},
            std::make_shared<const Ecs::Conditions::HintData>(hint, false, nullptr));
    return Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>::FromResult(
        std::move(condition));
}

void TurretUsageConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("turret", turret);
}

TurretUsageCondition::TurretUsageCondition(std::shared_ptr<const std::vector<std::string>> turrets,
                                           std::shared_ptr<TurretUsageConditionState> state,
                                           std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), turrets(std::move(turrets)), conditionState(std::move(state)) {
    // The member has to be reached through this, because the parameter of the same name has been
    // moved from and is null by now.
    remaining.reserve(this->turrets->size());
}

// The clone shares the turret list and the state, so a use recorded through either counts for
// both.
std::shared_ptr<Ecs::Conditions::ICondition> TurretUsageCondition::Clone() const {
    return std::make_shared<TurretUsageCondition>(turrets, conditionState, HintData());
}

void TurretUsageCondition::ConfigureTrackerInternal(TurretUsageTracker& tracker) { tracker.state = conditionState; }

// Crosses off one listed entry per recorded use and is met when none is left. With A and A listed,
// one use of A leaves an A and fails, and a second meets it. A use of an unlisted B finds nothing
// and is ignored.
bool TurretUsageCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Entity, TurretUsageTracker& tracker) {
    remaining.assign(turrets->begin(), turrets->end());
    for (const std::string& used : tracker.Used()) {
        const auto found = std::find(remaining.begin(), remaining.end(), used);
        if (found != remaining.end()) {
            remaining.erase(found);
        }
    }
    const bool met = remaining.empty();
    remaining.clear();
    return met;
}

std::shared_ptr<World::ConditionState> TurretUsageCondition::GetConditionState(TurretUsageTracker&) {
    return conditionState;
}

TurretUsageConditionSpecification::TurretUsageConditionSpecification(
    std::vector<std::string> turrets, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)),
      turrets(std::make_shared<const std::vector<std::string>>(std::move(turrets))) {}

std::shared_ptr<Ecs::Conditions::ICondition> TurretUsageConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<TurretUsageConditionState> state) const {
    return std::make_shared<TurretUsageCondition>(turrets, std::move(state), hintData);
}

// With no state passed in, the condition starts on a new one that nothing else holds yet.
std::shared_ptr<Ecs::Conditions::ICondition> TurretUsageConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<TurretUsageCondition>(turrets, std::make_shared<TurretUsageConditionState>(), hintData);
}

void TurretUsageConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    trackers = &world.Filter().With<TurretUsageTracker>().Build();
    // The finished marker also appears at the end of a jump out; requiring the in-turret flag
    // keeps those from being recorded as uses.
    seated = &world.Filter()
                  .With<TurretOperator>()
                  .With<PlayerTurretUsageFinishedFrame>()
                  .With<OperatorInTurretFlag>()
                  .Build();
}

void TurretUsageConditionTrackSystem::OnUpdate(float) {
    if (trackers->IsEmpty() || seated->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<TurretUsageTracker>();
    for (const Entity unit : *seated) {
        const Entity turret = world.GetStash<TurretOperator>().Get(unit).seat;
        const auto* component = turret.IsAlive() ? world.GetStash<TurretComponent>().TryGet(turret) : nullptr;
        if (component == nullptr) {
            continue;
        }
        for (const Entity entity : *trackers) {
            TurretUsageTracker& tracker = stash.Get(entity);
            // Used() dereferences the state, so a tracker that has none yet must be passed over
            // before the push.
            if (!tracker.ShouldTrack() || !tracker.state) {
                continue;
            }
            tracker.Used().push_back(component->id);
            Ecs::Extensions::SetDirty(entity);
        }
    }
}

void RegisterTurretConditionKinds() {
    Ecs::Conditions::ConditionDataTypes::Register<TurretUsageConditionData>("TurretUsageConditionData");
}

}  // namespace Cobbleton::Combat
