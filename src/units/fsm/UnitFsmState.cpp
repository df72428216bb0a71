/*
 * Loads the states of a unit's state machine and runs them for one entity at a time. ReadJson
 * fills the action lists and transitions, OnLinksBound rejects empty links, and after that
 * OnEnter, OnExit and TryGetNextState work on the world without changing the state.
 * TryGetNextState only picks the next state; running the exit and enter actions is up to its
 * caller. Exceptions from actions and decisions go to FsmFailures and do not reach the caller.
 */
#include "units/fsm/UnitFsmState.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/json/Reader.h"
#include "units/fsm/FsmFailures.h"

namespace Cobbleton::Units {
namespace {

std::string Where(const Kestrel::DataAsset& asset) {
    return asset.Source().empty() ? asset.Name() : asset.Source();
}

}  // namespace

void Condition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("truth", truth);
    reader("decision", decision);
}

void UnitFsmTransition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("mute", mute);
    reader("condition", condition);
    reader("nextState", nextState);
}

void UnitFsmState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataModel::ReadJson(reader);
    reader("enterActions", enterActions);
    reader("exitActions", exitActions);
    reader("transitions", transitions);
}

void UnitFsmState::OnLinksBound() {
    // One check serves both lists; `name` puts the right list into the message.
    const auto checkActions = [this](const std::vector<App::ModelLink<UnitAction>>& list, const char* name) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].Get()) {
                throw Kestrel::Exception(
                    fmt::format("{}: list \"{}\" index {}: the action is empty", Where(*this), name, i));
            }
        }
    };
    checkActions(enterActions, "enterActions");
    checkActions(exitActions, "exitActions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        // Only the decision is required. A missing nextState is accepted here because it has a
        // meaning of its own in TryGetNextState.
        if (!transitions[i].condition.decision.Get()) {
            throw Kestrel::Exception(
                fmt::format("{}: list \"transitions\" index {}: the decision is empty", Where(*this), i));
        }
    }
}

void UnitFsmState::OnEnter(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) const {
    RunActions(*this, enterActions, world, entity);
}

void UnitFsmState::OnExit(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) const {
    RunActions(*this, exitActions, world, entity);
}

// Actions run in list order, each seeing what the earlier ones did to the entity. `state` is used
// only to name the place in a failure report.
void UnitFsmState::RunActions(const UnitFsmState& state, const std::vector<App::ModelLink<UnitAction>>& actions,
                              Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    for (const auto& link : actions) {
        UnitAction* action = link.Get().get();
        if (!action) {
            continue;
        }
        // A failing action is skipped and the list goes on.
        try {
            action->Act(world, entity);
        } catch (...) {
            // std::current_exception yields the caught exception only while it is being handled,
            // so the report has to be made inside the catch block.
            FsmFailures::Report(entity, state, *action, std::current_exception());
        }
    }
}

bool UnitFsmState::TryGetNextState(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime,
                                   std::shared_ptr<UnitFsmState>& next) const {
    // Cleared first, so a false return never leaves the caller's earlier state in `next`.
    next.reset();
    for (const UnitFsmTransition& transition : transitions) {
        if (transition.mute) {
            continue;
        }
        UnitDecision* decision = transition.condition.decision.Get().get();
        if (!decision) {
            continue;
        }
        bool result = false;
        try {
            result = decision->Decide(world, entity, deltaTime);
        } catch (...) {
            // A failing decision ends the search with no transition.
            FsmFailures::Report(entity, *this, *decision, std::current_exception());
            return false;
        }
        // A decision that answers false satisfies a condition whose truth is false, so one
        // decision can guard opposite transitions.
        if (result == transition.condition.truth) {
            next = transition.nextState.Get();
            return next != nullptr;
        }
    }
    return false;
}

}  // namespace Cobbleton::Units
