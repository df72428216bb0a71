/*
 * Implements two tracked conditions: one waits for listed objects to be built, the other for the
 * player to visit listed tiles. Data read from JSON yields a specification, which creates the
 * condition around a new or a given state. The condition prepares a tracker, a track system
 * updates that tracker from matching entities and marks its entity dirty, and the condition then
 * judges the tracker. The building kind writes progress straight into the state, while the tile
 * kind counts down a list in the tracker and rebuilds the state on request.
 */
#include "stages/tiles/TileConditions.h"

#include <algorithm>

#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/json/Reader.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

namespace {

std::shared_ptr<const Ecs::Conditions::HintData> HintOf(const Ecs::Conditions::BaseConditionData& data) {
    return std::make_shared<const Ecs::Conditions::HintData>(data.hint, false, nullptr);
}

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

}  // namespace

BlueprintTask TilesBuildingConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                          Kestrel::CancellationToken) const {
    // The task is already complete when it is returned; nothing here waits, so the instantiator
    // and the token go unused.
    return BlueprintTask::FromResult(std::make_shared<TilesBuildingConditionSpecification>(models, HintOf(*this)));
}

void TilesBuildingConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("models", models);
}

TilesBuildingCondition::TilesBuildingCondition(std::vector<std::string> required,
                                               std::shared_ptr<TilesBuildingConditionState> state,
                                               std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), required(std::move(required)), conditionState(std::move(state)) {
    // The parameter of the same name has been moved from by now and hides the member, so the size
    // must come through this->. The list holds at most one pointer per required id, so this
    // capacity is enough for every evaluation.
    left.reserve(this->required.size());
}

// The copy shares the state object with this condition, so progress recorded through either is
// seen by both.
std::shared_ptr<Ecs::Conditions::ICondition> TilesBuildingCondition::Clone() const {
    return std::make_shared<TilesBuildingCondition>(required, conditionState, HintData());
}

void TilesBuildingCondition::ConfigureTrackerInternal(TilesBuildingConditionTracker& tracker) {
    tracker.state = conditionState;
}

// Matches built ids against required ones one for one, so order and unrelated reports do not
// matter. With required a, a, b and reports b, c, a, one a is left and the result is false; a
// further a empties the list. An empty requirement is met at once.
bool TilesBuildingCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                   TilesBuildingConditionTracker& tracker) {
    left.clear();
    for (const auto& id : required) {
        // Pointers spare copying the strings; they stay valid because the required list is not
        // changed after construction.
        left.push_back(&id);
    }
    for (const auto& id : tracker.Built()) {
        const auto found = std::find_if(left.begin(), left.end(), [&id](const std::string* wanted) { return *wanted == id; });
        if (found != left.end()) {
            left.erase(found);
        }
    }
    return left.empty();
}

std::shared_ptr<World::ConditionState> TilesBuildingCondition::GetConditionState(TilesBuildingConditionTracker&) {
    return conditionState;
}

TilesBuildingConditionSpecification::TilesBuildingConditionSpecification(
    std::vector<std::string> required, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), required(std::move(required)) {}

std::shared_ptr<Ecs::Conditions::ICondition> TilesBuildingConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<TilesBuildingConditionState> state) const {
    return std::make_shared<TilesBuildingCondition>(required, std::move(state), hintData);
}

// Without a given state the condition starts on a newly made one of its own.
std::shared_ptr<Ecs::Conditions::ICondition> TilesBuildingConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<TilesBuildingCondition>(required, std::make_shared<TilesBuildingConditionState>(),
                                                    hintData);
}

Kestrel::Ecs::FilterBuilder& TilesBuildingConditionTrackSystem::BuildTargetFilter(
    Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<Buildings::RepairCompleteFrame>();
}

void TilesBuildingConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity,
                                                             TilesBuildingConditionTracker& tracker,
                                                             Kestrel::Ecs::Entity target) {
    // Built() dereferences the state, so a tracker that has none must be turned away first.
    if (!tracker.ShouldTrack() || !tracker.state) {
        return;
    }
    // The id is appended even if it is already listed, because the condition counts repeated
    // reports.
    tracker.Built().push_back(World()->GetStash<Buildings::RepairCompleteFrame>().Get(target).id);
    Ecs::Extensions::SetDirty(trackerEntity);
}

BlueprintTask GetToTileConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                      Kestrel::CancellationToken) const {
    return BlueprintTask::FromResult(std::make_shared<GetToTileConditionSpecification>(tileIds, HintOf(*this)));
}

void GetToTileConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("tileIds", tileIds);
}

GetToTileCondition::GetToTileCondition(std::vector<std::string> tiles, std::shared_ptr<GetToTileConditionState> state,
                                       std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), tiles(std::move(tiles)), conditionState(std::move(state)) {}

std::shared_ptr<Ecs::Conditions::ICondition> GetToTileCondition::Clone() const {
    return std::make_shared<GetToTileCondition>(tiles, conditionState, HintData());
}

// Lists the tiles still to visit: the required ones less those in the state, each once. Tiles t1,
// t2, t2 with t1 visited give only t2. Clearing first lets a tracker be configured again without
// stale entries.
void GetToTileCondition::ConfigureTrackerInternal(GetToTileTracker& tracker) {
    tracker.tilesToVisit.clear();
    const auto& visited = conditionState->visitedTiles;
    for (const auto& id : tiles) {
        const bool seen = std::find(visited.begin(), visited.end(), id) != visited.end();
        const bool listed =
            std::find(tracker.tilesToVisit.begin(), tracker.tilesToVisit.end(), id) != tracker.tilesToVisit.end();
        if (!seen && !listed) {
            tracker.tilesToVisit.push_back(id);
        }
    }
}

bool GetToTileCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                               GetToTileTracker& tracker) {
    return tracker.tilesToVisit.empty();
}

// Works out the visited tiles as the required ones no longer pending, since the tracker keeps only
// the remainder. With tiles t1, t2, t3 and t3 pending, the state becomes t1, t2. The tracker must
// have been configured before, as an empty list reads as everything visited.
std::shared_ptr<World::ConditionState> GetToTileCondition::GetConditionState(GetToTileTracker& tracker) {
    auto& visited = conditionState->visitedTiles;
    visited.clear();
    for (const auto& id : tiles) {
        const bool pending =
            std::find(tracker.tilesToVisit.begin(), tracker.tilesToVisit.end(), id) != tracker.tilesToVisit.end();
        if (!pending && std::find(visited.begin(), visited.end(), id) == visited.end()) {
            visited.push_back(id);
        }
    }
    return conditionState;
}

GetToTileConditionSpecification::GetToTileConditionSpecification(std::vector<std::string> tiles,
                                                                 std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), tiles(std::move(tiles)) {}

std::shared_ptr<Ecs::Conditions::ICondition> GetToTileConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<GetToTileConditionState> state) const {
    return std::make_shared<GetToTileCondition>(tiles, std::move(state), hintData);
}

std::shared_ptr<Ecs::Conditions::ICondition> GetToTileConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<GetToTileCondition>(tiles, std::make_shared<GetToTileConditionState>(), hintData);
}

// Both components are required, so other units standing on tiles do not count as visits.
Kestrel::Ecs::FilterBuilder& GetToTileConditionTrackSystem::BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<Units::PlayerUnit>().With<Units::CurrentTileComponent>();
}

void GetToTileConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, GetToTileTracker& tracker,
                                                         Kestrel::Ecs::Entity target) {
    if (!tracker.ShouldTrack()) {
        return;
    }
    const TileView* tile = World()->GetStash<Units::CurrentTileComponent>().Get(target).tile.Get();
    if (tile == nullptr) {
        return;
    }
    const auto found = std::find(tracker.tilesToVisit.begin(), tracker.tilesToVisit.end(), tile->Id());
    if (found != tracker.tilesToVisit.end()) {
        // The entity is marked dirty only on a removal, so a player who stands still on a tile
        // does not dirty it at every update.
        tracker.tilesToVisit.erase(found);
        Ecs::Extensions::SetDirty(trackerEntity);
    }
}

void RegisterTileConditionKinds() {
    Ecs::Conditions::ConditionDataTypes::Register<TilesBuildingConditionData>("TilesBuildingConditionData");
    Ecs::Conditions::ConditionDataTypes::Register<GetToTileConditionData>("GetToTileConditionData");
}

}  // namespace Cobbleton::Stages
