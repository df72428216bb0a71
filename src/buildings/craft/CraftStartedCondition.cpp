/*
 * Follows a set of craft buildings until each has begun a production cycle, and can store and
 * restore that progress. The data reads ids from JSON and builds a specification, which holds one
 * duplicate-free id list shared by the conditions it creates. A condition fills a tracker with the
 * ids still outstanding, the track system strikes ids off as buildings start, and the condition is
 * met when none is left. Saved state holds the opposite set, the ids already started, so
 * configuring and saving are inverse operations over the same list.
 */
#include "buildings/craft/CraftStartedCondition.h"

#include <algorithm>

#include "buildings/components/BuildingComponents.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Buildings {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Nothing here has to be loaded, so the specification is built at once and handed back in an
// already completed task.
BlueprintTask CraftStartedConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                     Kestrel::CancellationToken) const {
    return BlueprintTask::FromResult(std::make_shared<CraftStartedConditionSpecification>(
        craftBuildings, std::make_shared<const Ecs::Conditions::HintData>(hint, false, nullptr)));
}

void CraftStartedConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("craftBuildings", craftBuildings);
}

// The parameter hides the member of the same name in the initialiser. A null state is replaced by
// an empty one because configuring and saving both dereference it unchecked.
CraftStartedCondition::CraftStartedCondition(Ids craftBuildingIds, std::shared_ptr<CraftStartedConditionState> state,
                                             std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      craftBuildingIds(std::move(craftBuildingIds)),
      state(state ? std::move(state) : std::make_shared<CraftStartedConditionState>()) {}

// The copy shares the id list and the state object with its source, so a save through either one
// rewrites the state both of them read.
std::shared_ptr<Ecs::Conditions::ICondition> CraftStartedCondition::Clone() const {
    return std::make_shared<CraftStartedCondition>(craftBuildingIds, state, HintData());
}

// Subtracts the started ids from the full list. With ids A, B, C and a state of B, the tracker
// gets A, C. Clearing first lets the same tracker be configured again without doubled entries.
void CraftStartedCondition::ConfigureTrackerInternal(CraftStartedTracker& tracker) {
    tracker.craftBuildingRequired.clear();
    for (const std::string& id : *craftBuildingIds) {
        if (!Contains(state->craftStarted, id)) {
            tracker.craftBuildingRequired.push_back(id);
        }
    }
}

// An empty id list, or a state that already names each id, is met straight after configuring,
// without any production start.
bool CraftStartedCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                  CraftStartedTracker& tracker) {
    return tracker.craftBuildingRequired.empty();
}

// Rebuilds the state from the id list: whatever the tracker no longer requires has started. With
// ids A, B, C and only C outstanding, it stores A, B. Stored ids that have left the list drop out
// here.
std::shared_ptr<World::ConditionState> CraftStartedCondition::GetConditionState(CraftStartedTracker& tracker) {
    state->craftStarted.clear();
    for (const std::string& id : *craftBuildingIds) {
        if (!Contains(tracker.craftBuildingRequired, id)) {
            state->craftStarted.push_back(id);
        }
    }
    return state;
}

CraftStartedConditionSpecification::CraftStartedConditionSpecification(
    const std::vector<std::string>& ids, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)) {
    // Keeps the first occurrence of each id, in order. The tracker relies on this, since one
    // production start erases a single entry: a repeated id would otherwise need two starts.
    auto unique = std::make_shared<std::vector<std::string>>();
    for (const auto& id : ids) {
        if (!Contains(*unique, id)) {
            unique->push_back(id);
        }
    }
    craftBuildingIds = std::move(unique);
}

std::shared_ptr<Ecs::Conditions::ICondition> CraftStartedConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<CraftStartedConditionState> state) const {
    return std::make_shared<CraftStartedCondition>(craftBuildingIds, std::move(state), hintData);
}

std::shared_ptr<Ecs::Conditions::ICondition> CraftStartedConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<CraftStartedCondition>(craftBuildingIds, std::make_shared<CraftStartedConditionState>(),
                                                   hintData);
}

// Asking for the building component as well lets the processing step below read it without a
// check.
Kestrel::Ecs::FilterBuilder& CraftStartedConditionTrackSystem::BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<CraftBuildingProduceStartFrame>().With<CraftBuildingComponent>();
}

void CraftStartedConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity,
                                                            CraftStartedTracker& tracker, Kestrel::Ecs::Entity target) {
    if (!tracker.ShouldTrack()) {
        return;
    }
    const std::string& id = World()->GetStash<CraftBuildingComponent>().Get(target).id;
    auto& required = tracker.craftBuildingRequired;
    const auto found = std::find(required.begin(), required.end(), id);
    if (found == required.end()) {
        return;
    }
    // Reached only by a building that was still outstanding, so repeated cycles and unlisted
    // buildings do not mark the tracker dirty.
    required.erase(found);
    Ecs::Extensions::SetDirty(trackerEntity);
}

void RegisterCraftStartedCondition() {
    Ecs::Conditions::ConditionDataTypes::Register<CraftStartedConditionData>(
        "Cobbleton.Ecs.Building.Conditions.CraftStartedConditionData");
}

}  // namespace Cobbleton::Buildings
