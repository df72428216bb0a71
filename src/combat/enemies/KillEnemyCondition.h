#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/records/KillEnemyConditionState.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Enemies::Conditions {

// "KillEnemyConditionData": met once the listed kinds were killed while it tracked; a kind listed
// n times needs n kills.
class KillEnemyConditionData final : public Ecs::Conditions::ConditionWithHintData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        Kestrel::CancellationToken token) const override;
    // The base's members and "enemies": a list of enemy model ids.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> enemies;
};

// On the condition's owner: kills per enemy model id, the saved state's own map.
struct KillEnemyTracker : Ecs::Conditions::IConditionTracker {
    std::shared_ptr<Combat::KillEnemyConditionState> state;

    void AddEnemy(const std::string& id) { ++state->killed[id]; }
};

class KillEnemyCondition final : public Ecs::Conditions::BaseConditionWithTracker<KillEnemyTracker> {
public:
    KillEnemyCondition(std::shared_ptr<const std::vector<std::string>> enemies,
                       std::shared_ptr<Combat::KillEnemyConditionState> state,
                       std::shared_ptr<const Ecs::Conditions::HintData> hint);

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(KillEnemyTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               KillEnemyTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(KillEnemyTracker& tracker) override;

private:
    std::shared_ptr<const std::vector<std::string>> enemies;
    std::shared_ptr<Combat::KillEnemyConditionState> conditionState;
};

class KillEnemyConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<Combat::KillEnemyConditionState> {
public:
    KillEnemyConditionSpecification(std::vector<std::string> enemies,
                                    std::shared_ptr<const Ecs::Conditions::HintData> hint);

    const std::vector<std::string>& Enemies() const { return *enemies; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<Combat::KillEnemyConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::shared_ptr<const std::vector<std::string>> enemies;
};

// Death block: every dying enemy counts once for every tracking kill condition, whatever its kind.
class KillEnemyConditionTrackSystem final : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* trackers_ = nullptr;
    Kestrel::Ecs::Filter* dying_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Enemies::Conditions

namespace Cobbleton::Combat {
void RegisterKillEnemyConditionKind();
}
