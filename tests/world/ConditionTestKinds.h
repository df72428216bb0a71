/*
 * Provides three hand-driven condition kinds for tests. The counter runs from CountConditionData
 * through CountBlueprint to CountCondition, where CountTracker holds the live count and CountState
 * carries it across a save and restore. The switch passes one shared bool from the test through
 * its blueprint into the conditions, so flipping it changes their answer at the next check. The
 * pending data hands out a task that stays open until the test settles its source, which lets a
 * test act while a blueprint is still on its way.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "world/conditions/BaseCondition.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/records/ConditionState.h"

// Small condition kinds for the framework's tests: a tracked counter, an untracked switch and a
// data class whose blueprint arrives when the test says so.
namespace Cobbleton::Testing {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Saved progress of the counter ("count").
class CountState final : public Cobbleton::World::ConditionState {
public:
    CountState() : ConditionState("count") {}
    explicit CountState(int value) : ConditionState("count"), count(value) {}
    void WriteJson(Kestrel::Json::Writer& writer) const override {
        ConditionState::WriteJson(writer);
        writer("count", count);
    }
    void ReadJson(const Kestrel::Json::Reader& reader) override {
        ConditionState::ReadJson(reader);
        reader("count", count);
    }
    int count = 0;
};

// Another kind's progress, for records the counter must not take.
class OtherState final : public Cobbleton::World::ConditionState {
public:
    OtherState() : ConditionState("other") {}
};

// Both numbers start at zero, and 0 >= 0 counts as met, so a tracker must pass through
// ConfigureTrackerInternal before it is checked.
struct CountTracker : Ecs::Conditions::IConditionTracker {
    int count = 0;
    int required = 0;
};

// Met once its tracker has counted `required`; tests (or a track system) raise the count.
class CountCondition final : public Ecs::Conditions::BaseConditionWithTracker<CountTracker> {
public:
    CountCondition(int required, std::shared_ptr<CountState> state, bool persistent = true)
        : BaseConditionWithTracker(nullptr),
          required(required),
          state(std::move(state)),
          persistent(persistent) {}

    // The copy gets a fresh state, so a condition at 2 of 3 yields a clone at 0 of 3 and the two
    // do not share progress.
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        return std::make_shared<CountCondition>(required, std::make_shared<CountState>(), persistent);
    }
    bool IsPersistent() const override { return persistent; }
    const std::shared_ptr<CountState>& State() const { return state; }

protected:
    // Saved progress resumes here: a state of 2 with 3 required leaves one more to count.
    void ConfigureTrackerInternal(CountTracker& tracker) override {
        tracker.count = state->count;
        tracker.required = required;
    }
    bool IsTrackerConditionMet(World&, Entity, CountTracker& tracker) override {
        return tracker.count >= tracker.required;
    }
    // Writes the live count into the condition's own state and returns that same object rather
    // than a snapshot, so a later call changes what an earlier caller holds.
    std::shared_ptr<Cobbleton::World::ConditionState> GetConditionState(CountTracker& tracker) override {
        state->count = tracker.count;
        return state;
    }

private:
    int required;
    std::shared_ptr<CountState> state;
    bool persistent;
};

class CountBlueprint final : public Ecs::Conditions::ConditionSpecification<CountState> {
public:
    explicit CountBlueprint(int required, bool persistent = true)
        : required(required), persistent(persistent) {}

protected:
    // The restored state is adopted, not copied, so the new condition goes on writing its progress
    // into the object it was given.
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string&, std::shared_ptr<CountState> saved) const override {
        return std::make_shared<CountCondition>(required, std::move(saved), persistent);
    }
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string&) const override {
        return std::make_shared<CountCondition>(required, std::make_shared<CountState>(), persistent);
    }

private:
    int required;
    bool persistent;
};

// Untracked: met while the switch it shares with the test is on.
class SwitchCondition final : public Ecs::Conditions::BaseCondition {
public:
    explicit SwitchCondition(std::shared_ptr<bool> on) : on(std::move(on)) {}
    // Unlike the counter's clone, this one shares the switch with its source, while its own
    // `updates` starts at 0 again.
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        return std::make_shared<SwitchCondition>(on);
    }
    // Counts the checks made on this instance, whether they came out met or not.
    int updates = 0;

protected:
    bool IsConditionMet(World&, Entity) override {
        ++updates;
        return *on;
    }

private:
    std::shared_ptr<bool> on;
};

class SwitchBlueprint final : public Ecs::Conditions::IConditionSpecification {
public:
    explicit SwitchBlueprint(std::shared_ptr<bool> on) : on(std::move(on)) {}
    std::shared_ptr<Ecs::Conditions::ICondition> Create(
        const std::string&, const Ecs::Conditions::IConditionStateProvider&) const override {
        return std::make_shared<SwitchCondition>(on);
    }

private:
    std::shared_ptr<bool> on;
};

// Editor data of the counter ({"type": "CountConditionData", "required": 2}); it loads nothing.
class CountConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        return Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>::FromResult(
            std::make_shared<CountBlueprint>(required));
    }
    void ReadJson(const Kestrel::Json::Reader& reader) override {
        BaseConditionData::ReadJson(reader);
        reader("required", required);
    }
    int required = 1;
};

// Condition data whose blueprint is handed over (or failed) by the test.
class PendingConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    // Repeated calls draw on the one source, and the cancellation token is not linked to it: the
    // task ends when the test settles the source.
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        return source.Task();
    }
    // Reads nothing, not even the base fields, so any JSON given leaves the object as it was.
    void ReadJson(const Kestrel::Json::Reader&) override {}
    Kestrel::CompletionSource<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> source;
};

}  // namespace Cobbleton::Testing
