/*
 * Lets stage actions send named, valued signals and conditions add them up until each required id
 * reaches its value. SendSignalAction puts the signals on a new entity; on its next update
 * SignalConditionTrackSystem hands them to the trackers that are tracking, then marks that entity
 * for removal. A condition compares its tracker's sums with the requirements and copies them to
 * its state, from which a newly configured tracker resumes. On the loading side, each required
 * signal may bring its own hint sprite, and the specification is built after the sprites have
 * loaded.
 */
#include "world/conditions/kinds/SignalCondition.h"

#include <algorithm>

#include "core/assets/IAssetLoader.h"
#include "platform/async/WhenAll.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Conditions {

namespace {

using BlueprintTask = Kestrel::Task<std::shared_ptr<IConditionSpecification>>;

// Returns a pointer into the vector, valid until the vector grows, or null if the id is absent.
// The first match wins.
World::Signal* FindSignal(std::vector<World::Signal>& signals, const std::string& id) {
    const auto found =
        std::find_if(signals.begin(), signals.end(), [&id](const World::Signal& s) { return s.id == id; });
    return found == signals.end() ? nullptr : &*found;
}

// Owns its arguments, the loader included, for as long as the coroutine runs, so the caller's data
// may be gone by the time the sprite arrives.
Kestrel::Task<World::Signal> LoadSignal(std::shared_ptr<Kestrel::IAssetLoader> loader, std::string id,
                                        int value, std::string key, Kestrel::CancellationToken token) {
    auto load = loader->LoadAsync<Kestrel::Engine::Sprite>(std::move(key), std::move(token));
    auto sprite = co_await load;
    co_return World::Signal{std::move(id), value, std::move(sprite)};
}

// Waits for the whole set of signals before building the specification. Their order carries no
// meaning, as later lookups go by id.
BlueprintTask BuildBlueprint(std::vector<Kestrel::Task<World::Signal>> loads,
                                 std::shared_ptr<const Conditions::HintData> hint) {
    auto all = Kestrel::WhenAll(std::move(loads));
    std::vector<World::Signal> signals = co_await all;
    co_return std::make_shared<SignalConditionSpecification>(std::move(signals), std::move(hint));
}

}  // namespace

void SignalData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("value", value);
    reader("hintSprite", hintSprite.key);
}

SignalConditionData::Factory::Factory(std::shared_ptr<Kestrel::IAssetLoader> loader)
    : assetLoader(std::move(loader)) {}

Kestrel::Task<World::Signal> SignalConditionData::Factory::CreateAsync(
    const SignalData& data, Kestrel::CancellationToken token) const {
    // Not a coroutine itself: the data is copied before any wait, so the caller need not keep it.
    if (!data.hintSprite.RuntimeKeyIsValid() || !assetLoader) {
        // A signal without a usable sprite key, or a factory without a loader, still yields a full
        // requirement, just with a null sprite. The hint picture is thus optional and does not
        // affect whether the condition can be met.
        return Kestrel::Task<World::Signal>::FromResult(World::Signal{data.id, data.value, nullptr});
    }
    return LoadSignal(assetLoader, data.id, data.value, data.hintSprite.RuntimeKey(), std::move(token));
}

BlueprintTask SignalConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                               Kestrel::CancellationToken token) const {
    // Without an instantiator the factory has no loader, so each signal takes the path without a
    // sprite.
    const auto factory =
        instantiator ? instantiator->Instantiate<Factory>() : std::make_shared<Factory>(nullptr);
    std::vector<Kestrel::Task<World::Signal>> loads;
    loads.reserve(signals.size());
    for (const SignalData& data : signals) {
        // The token is copied, not moved, because each load in the loop needs it.
        loads.push_back(factory->CreateAsync(data, token));
    }
    // The condition's own hint has its flag off and no sprite; the pictures belong to the
    // individual signals.
    return BuildBlueprint(std::move(loads),
                              std::make_shared<const Conditions::HintData>(hint, false, nullptr));
}

void SignalConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("signals", signals);
}

SignalCondition::SignalCondition(std::shared_ptr<const std::vector<World::Signal>> required,
                                 std::shared_ptr<World::SignalConditionState> state,
                                 std::shared_ptr<const Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      requiredSignals(std::move(required)),
      conditionState(std::move(state)) {}

// Requirements and state are both shared with the clone, so sums written back through one
// condition show up in the other.
std::shared_ptr<ICondition> SignalCondition::Clone() const {
    return std::make_shared<SignalCondition>(requiredSignals, conditionState, HintData());
}

// Makes one entry per requirement, in the same order, and resumes it from the saved sum if there
// is one. The required value is not copied: in the tracker, value means the amount received so
// far. With 5 required and 2 saved, the entry starts at 2.
void SignalCondition::ConfigureTrackerInternal(SignalTracker& tracker) {
    tracker.signals.clear();
    tracker.signals.reserve(requiredSignals->size());
    for (const World::Signal& required : *requiredSignals) {
        World::Signal& signal = tracker.signals.emplace_back();
        signal.id = required.id;
        if (const World::Signal* saved = FindSignal(conditionState->received, required.id)) {
            signal.value = saved->value;
        }
    }
}

// Sums above the required value pass too, and an empty requirement list is met at once. An id
// required with both 2 and 5 needs a sum of 5, not 7, because both requirements look at the same
// first entry.
bool SignalCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                            SignalTracker& tracker) {
    for (const World::Signal& required : *requiredSignals) {
        const World::Signal* received = FindSignal(tracker.signals, required.id);
        if (received == nullptr || received->value < required.value) {
            return false;
        }
    }
    return true;
}

// Saved values are replaced, not increased, so calling this again without new signals changes
// nothing. With 2 saved and 5 in the tracker, the state ends at 5.
std::shared_ptr<World::ConditionState> SignalCondition::GetConditionState(SignalTracker& tracker) {
    for (const World::Signal& signal : tracker.signals) {
        if (World::Signal* saved = FindSignal(conditionState->received, signal.id)) {
            saved->value = signal.value;
        } else {
            // The sprite is left null because the state records progress, while hint pictures come
            // from the requirements.
            conditionState->received.push_back(World::Signal{signal.id, signal.value, nullptr});
        }
    }
    return conditionState;
}

SignalConditionSpecification::SignalConditionSpecification(std::vector<World::Signal> signals,
                                                           std::shared_ptr<const Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)),
      signals(std::make_shared<const std::vector<World::Signal>>(std::move(signals))) {}

std::shared_ptr<ICondition> SignalConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<World::SignalConditionState> state) const {
    return std::make_shared<SignalCondition>(signals, std::move(state), hintData);
}

// A new state for each call keeps the progress of separately created conditions apart.
std::shared_ptr<ICondition> SignalConditionSpecification::CreateCondition(const std::string&) const {
    return std::make_shared<SignalCondition>(signals, std::make_shared<World::SignalConditionState>(),
                                             hintData);
}

// The effect is deferred: the signals wait on an entity of their own until the tracking system
// updates. The entity passed to the action plays no part, so the signals go to the whole world
// rather than to one receiver.
void SendSignalAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity) {
    const Kestrel::Ecs::Entity broadcast = world.CreateEntity();
    world.GetStash<SendSignal>().Set(broadcast, SendSignal{signals});
}

Kestrel::Task<std::shared_ptr<Actions::IAction>> SendSignalActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader>,
    Kestrel::CancellationToken) const {
    // There is nothing to load, so the task is already complete and the loader and token go
    // unused.
    return Kestrel::Task<std::shared_ptr<Actions::IAction>>::FromResult(
        std::make_shared<SendSignalAction>(signals));
}

void SendSignalActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("signals", signals);
}

void SignalConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    signalTrackerFilter = &world.Filter().With<SignalTracker>().Build();
    sendSignalActionFilter = &world.Filter().With<SendSignal>().Build();
    signalTrackerStash = &world.GetStash<SignalTracker>();
    sendSignalStash = &world.GetStash<SendSignal>();
}

void SignalConditionTrackSystem::OnUpdate(float) {
    if (sendSignalActionFilter->IsEmpty()) {
        return;
    }
    sendSignalActionFilter->ForEachHolding(*sendSignalStash, [this](Kestrel::Ecs::Entity broadcast,
                                                                    SendSignal& send) {
        // Each broadcast is offered to the trackers present during this update. One that starts
        // tracking later does not receive it, since the broadcast is marked for removal below.
        signalTrackerFilter->ForEachHolding(
            *signalTrackerStash, [this, &send](Kestrel::Ecs::Entity trackerEntity, SignalTracker& tracker) {
                if (!tracker.ShouldTrack()) {
                    return;
                }
                // Entries are applied one by one, so an id sent twice in one broadcast, with 2 and
                // 3, adds 5.
                for (const SignalData& data : send.signals) {
                    AddSignal(trackerEntity, tracker, data);
                }
            });
        // Done once the trackers have been visited, and also if none took the signals; otherwise
        // the same broadcast would be added again on the next update.
        Extensions::MarkToRemove(broadcast);
    });
}

// Adds one sent signal to the entries with the same id and marks the tracker's entity dirty only
// if one matched. With 5 required, signals of 2, 2 and 1 meet the requirement.
void SignalConditionTrackSystem::AddSignal(Kestrel::Ecs::Entity trackerEntity, SignalTracker& tracker,
                                           const SignalData& data) {
    // Ignoring zero and negative values means a signal cannot undo progress: after a sum of 4,
    // sending -3 leaves 4.
    if (data.value <= 0) {
        return;
    }
    // Visits the full list without stopping at a match, so entries that repeat an id keep equal
    // sums. The check and the write-back rely on that.
    for (World::Signal& signal : tracker.signals) {
        if (signal.id == data.id) {
            signal.value += data.value;
            Extensions::SetDirty(trackerEntity);
        }
    }
}

}  // namespace Cobbleton::Ecs::Conditions
