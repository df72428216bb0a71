#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "combat/records/TurretUsageConditionState.h"
#include "combat/turrets/TurretModel.h"
#include "platform/ecs/Filter.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// On a handler entity: the turrets got into while the condition waits. `State().used` is the
// saved record's own list.
struct TurretUsageTracker : Ecs::Conditions::IConditionTracker {
    std::shared_ptr<TurretUsageConditionState> state;

    std::vector<std::string>& Used() { return state->used; }
};

// "TurretUsageConditionData": {"turret": "TURRET_1", "hint": {...}}: met once the player has got
// into that turret.
class TurretUsageConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<TurretModel> turret;
};

// Met when every listed turret is matched by one recorded use (repeats of one turret count once each).
class TurretUsageCondition final : public Ecs::Conditions::BaseConditionWithTracker<TurretUsageTracker> {
public:
    TurretUsageCondition(std::shared_ptr<const std::vector<std::string>> turrets,
                         std::shared_ptr<TurretUsageConditionState> state,
                         std::shared_ptr<const Ecs::Conditions::HintData> hint);

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

    const std::vector<std::string>& Turrets() const { return *turrets; }

protected:
    void ConfigureTrackerInternal(TurretUsageTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               TurretUsageTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(TurretUsageTracker& tracker) override;

private:
    std::shared_ptr<const std::vector<std::string>> turrets;
    std::shared_ptr<TurretUsageConditionState> conditionState;
    // Reused by every evaluation.
    std::vector<std::string> remaining;
};

class TurretUsageConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<TurretUsageConditionState> {
public:
    TurretUsageConditionSpecification(std::vector<std::string> turrets,
                                      std::shared_ptr<const Ecs::Conditions::HintData> hint);

    const std::vector<std::string>& Turrets() const { return *turrets; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<TurretUsageConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::shared_ptr<const std::vector<std::string>> turrets;
};

// A completed jump into a turret is recorded by every tracking usage condition, whose handler is
// then marked dirty. Without a tracker it does nothing.
class TurretUsageConditionTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* trackers = nullptr;
    Kestrel::Ecs::Filter* seated = nullptr;
};

// Registers "TurretUsageConditionData" with the handler conditions.
void RegisterTurretConditionKinds();

}  // namespace Cobbleton::Combat
