#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/scenes/AssetReference.h"
#include "world/actions/IAction.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/records/SignalConditionState.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {

// One named amount of a broadcast or a requirement, as the editor gives it.
struct SignalData {
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    int value = 0;
    Kestrel::Engine::AssetReference hintSprite;
};

// "SignalConditionData": met once every listed signal has been received at least its value.
class SignalConditionData final : public BaseConditionData {
public:
    // Turns one signal's data into a signal with its icon loaded.
    class Factory {
    public:
        using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
        explicit Factory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

        // An empty icon reference gives no icon, without a load.
        Kestrel::Task<World::Signal> CreateAsync(const SignalData& data,
                                                 Kestrel::CancellationToken token) const;

    private:
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    };

    // Loads every icon at once; the signals keep the data order.
    Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        Kestrel::CancellationToken token) const override;
    // "signals": [{"id", "value", "hintSprite"}].
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<SignalData> signals;
};

// One entry per required signal, with the amount received so far.
struct SignalTracker : IConditionTracker {
    std::vector<World::Signal> signals;
};

class SignalCondition final : public BaseConditionWithTracker<SignalTracker> {
public:
    SignalCondition(std::shared_ptr<const std::vector<World::Signal>> requiredSignals,
                    std::shared_ptr<World::SignalConditionState> state,
                    std::shared_ptr<const Conditions::HintData> hint);

    std::shared_ptr<ICondition> Clone() const override;

    // The required signals with their icons, in data order.
    const std::vector<World::Signal>& RequiredSignals() const { return *requiredSignals; }
    const std::shared_ptr<World::SignalConditionState>& ConditionState() const { return conditionState; }

protected:
    void ConfigureTrackerInternal(SignalTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               SignalTracker& tracker) override;
    // Saved entries of ids no longer required stay in the record.
    std::shared_ptr<World::ConditionState> GetConditionState(SignalTracker& tracker) override;

private:
    std::shared_ptr<const std::vector<World::Signal>> requiredSignals;
    std::shared_ptr<World::SignalConditionState> conditionState;
};

class SignalConditionSpecification final : public ConditionSpecification<World::SignalConditionState> {
public:
    SignalConditionSpecification(std::vector<World::Signal> signals,
                                 std::shared_ptr<const Conditions::HintData> hint);

    const std::vector<World::Signal>& Signals() const { return *signals; }

protected:
    std::shared_ptr<ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<World::SignalConditionState> state) const override;
    std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::shared_ptr<const std::vector<World::Signal>> signals;
};

// One broadcast, on an entity of its own: lives one frame.
struct SendSignal {
    std::vector<SignalData> signals;
};

// Broadcasts its signals from a new entity, not tied to the acting handler.
class SendSignalAction final : public Actions::IAction {
public:
    explicit SendSignalAction(std::vector<SignalData> signals) : signals(std::move(signals)) {}
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    const std::vector<SignalData>& Signals() const { return signals; }

private:
    std::vector<SignalData> signals;
};

// "SendSignalActionData": {"signals": [...]}.
class SendSignalActionData final : public Actions::IActionData {
public:
    Kestrel::Task<std::shared_ptr<Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<SignalData> signals;
};

// Update, among the condition trackers (before ConditionsMetSystem): every broadcast of the frame
// adds its positive amounts to every tracking signal condition that waits for those ids, marks
// their handler entities dirty, and is then removed.
class SignalConditionTrackSystem final : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void AddSignal(Kestrel::Ecs::Entity trackerEntity, SignalTracker& tracker, const SignalData& data);

    Kestrel::Ecs::Filter* signalTrackerFilter = nullptr;
    Kestrel::Ecs::Filter* sendSignalActionFilter = nullptr;
    Kestrel::Ecs::Stash<SignalTracker>* signalTrackerStash = nullptr;
    Kestrel::Ecs::Stash<SendSignal>* sendSignalStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Conditions
