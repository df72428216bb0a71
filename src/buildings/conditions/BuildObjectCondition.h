#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "buildings/records/BuildObjectConditionState.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Buildings {

// "buildObject": met once every listed world object has finished its timed construction or repair.
// (The quest kind of the same short name listens to the sites' quest events instead.)
class BuildObjectConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // "models": the world objects' data-model ids.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> models;
};

// Its `built` is the saved state's own set: every report lands in the record at once.
struct BuildObjectConditionTracker : Ecs::Conditions::IConditionTracker {
    std::shared_ptr<BuildObjectConditionState> state;
};

class BuildObjectCondition final : public Ecs::Conditions::BaseConditionWithTracker<BuildObjectConditionTracker> {
public:
    using Required = std::shared_ptr<const std::vector<std::string>>;

    BuildObjectCondition(Required required, std::shared_ptr<BuildObjectConditionState> state,
                         std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(BuildObjectConditionTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               BuildObjectConditionTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(BuildObjectConditionTracker& tracker) override;

private:
    Required required;
    std::shared_ptr<BuildObjectConditionState> conditionState;
};

class BuildObjectConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<BuildObjectConditionState> {
public:
    // Duplicates collapse.
    BuildObjectConditionSpecification(const std::vector<std::string>& models,
                                      std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const std::vector<std::string>& Required() const { return *required; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<BuildObjectConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    BuildObjectCondition::Required required;
};

// Update, among the condition trackers: every completed repair or construction (a tile's opening
// among them) records its id, listed or not, while the tracker tracks.
class BuildObjectConditionTrackSystem final
    : public Ecs::Conditions::BaseConditionTrackSystem<BuildObjectConditionTracker> {
protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, BuildObjectConditionTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

// Registers the data under its qualified name: the quest kind has the short one.
void RegisterBuildObjectCondition();

}  // namespace Cobbleton::Buildings
