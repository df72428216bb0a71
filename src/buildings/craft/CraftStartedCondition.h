#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/records/CraftStartedConditionState.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Buildings {

// "craftStarted": met once each listed craft building has started a production cycle while the
// condition tracked it. (The quest kind of the same short name listens to the quest events.)
class CraftStartedConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // "craftBuildings": the buildings' data-model ids.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> craftBuildings;
};

// The listed buildings that have not started yet.
struct CraftStartedTracker : Ecs::Conditions::IConditionTracker {
    std::vector<std::string> craftBuildingRequired;
};

class CraftStartedCondition final : public Ecs::Conditions::BaseConditionWithTracker<CraftStartedTracker> {
public:
    using Ids = std::shared_ptr<const std::vector<std::string>>;

    CraftStartedCondition(Ids craftBuildingIds, std::shared_ptr<CraftStartedConditionState> state,
                          std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(CraftStartedTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               CraftStartedTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(CraftStartedTracker& tracker) override;

private:
    Ids craftBuildingIds;
    std::shared_ptr<CraftStartedConditionState> state;
};

class CraftStartedConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<CraftStartedConditionState> {
public:
    // Duplicates collapse.
    CraftStartedConditionSpecification(const std::vector<std::string>& craftBuildingIds,
                                       std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const std::vector<std::string>& CraftBuildingIds() const { return *craftBuildingIds; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<CraftStartedConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    CraftStartedCondition::Ids craftBuildingIds;
};

// Update, after the production: every building that started a cycle this frame is struck off the
// trackers that still track.
class CraftStartedConditionTrackSystem final
    : public Ecs::Conditions::BaseConditionTrackSystem<CraftStartedTracker> {
protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, CraftStartedTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

// Registers the data under its qualified name: the quest kind has the short one.
void RegisterCraftStartedCondition();

}  // namespace Cobbleton::Buildings
