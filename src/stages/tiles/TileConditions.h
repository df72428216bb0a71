/*
 * Declares two families of tile conditions with the same shape: JSON data, a specification built
 * from it, the condition, its tracker and a track system. The data and the specification carry
 * only ids and a hint, never progress. The families differ in where progress is kept as it is
 * made: one tracker points at the state itself, the other holds its own list of what remains.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stages/records/GetToTileConditionState.h"
#include "stages/records/TilesBuildingConditionState.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Stages {

// "tilesBuilding": met once every listed object was reported built (RepairCompleteFrame), an id
// listed twice needing two reports.
class TilesBuildingConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // "models": the ids.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> models;
};

// Its `built` is the saved state's own list, so every report lands in the record at once.
struct TilesBuildingConditionTracker : Ecs::Conditions::IConditionTracker {
    // Null until ConfigureTrackerInternal has set it; Built() must not be called before that.
    std::shared_ptr<TilesBuildingConditionState> state;
    // The const covers only the tracker itself, so the returned list can still be changed.
    std::vector<std::string>& Built() const { return state->built; }
};

// Compares the reports in the shared state with the required ids. Its tracker holds no progress of
// its own, so a tracker configured anew carries on where the last one stopped.
class TilesBuildingCondition final : public Ecs::Conditions::BaseConditionWithTracker<TilesBuildingConditionTracker> {
public:
    TilesBuildingCondition(std::vector<std::string> required, std::shared_ptr<TilesBuildingConditionState> state,
                           std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(TilesBuildingConditionTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               TilesBuildingConditionTracker& tracker) override;
    // The tracker is not read, as the state is already current.
    std::shared_ptr<World::ConditionState> GetConditionState(TilesBuildingConditionTracker& tracker) override;

private:
    // Must not change once the object is built, because the list of what is left holds pointers
    // into it.
    std::vector<std::string> required;
    // The one object that the tracker writes to, clones share and GetConditionState returns.
    std::shared_ptr<TilesBuildingConditionState> conditionState;
    // Reused by every evaluation.
    std::vector<const std::string*> left;
};

// A reusable recipe: each call of CreateCondition makes another condition with the same ids and
// hint.
class TilesBuildingConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<TilesBuildingConditionState> {
public:
    TilesBuildingConditionSpecification(std::vector<std::string> required,
                                        std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const std::vector<std::string>& Required() const { return required; }

protected:
    // Carries on from the state it is given; the overload below starts with a new one.
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<TilesBuildingConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::vector<std::string> required;
};

// Update, among the condition trackers: every completed repair or construction reports its id.
class TilesBuildingConditionTrackSystem final
    : public Ecs::Conditions::BaseConditionTrackSystem<TilesBuildingConditionTracker> {
protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, TilesBuildingConditionTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

// "getToTile": met once the player has stood on every listed tile.
class GetToTileConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // "tileIds": the tiles.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> tileIds;
};

// Counts down rather than up: a visited tile is taken out, and the condition is met when the list
// is empty.
struct GetToTileTracker : Ecs::Conditions::IConditionTracker {
    // Holds each id at most once, which lets a visit be settled with a single erase.
    std::vector<std::string> tilesToVisit;
};

// Unlike the building condition, this one keeps its live progress in the tracker, so the state
// lags behind until GetConditionState has rebuilt it.
class GetToTileCondition final : public Ecs::Conditions::BaseConditionWithTracker<GetToTileTracker> {
public:
    GetToTileCondition(std::vector<std::string> tiles, std::shared_ptr<GetToTileConditionState> state,
                       std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(GetToTileTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               GetToTileTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(GetToTileTracker& tracker) override;

private:
    // Stays complete while tiles are visited, because the visited ones are worked out as this list
    // less the pending ones.
    std::vector<std::string> tiles;
    std::shared_ptr<GetToTileConditionState> conditionState;
};

class GetToTileConditionSpecification final : public Ecs::Conditions::ConditionSpecification<GetToTileConditionState> {
public:
    GetToTileConditionSpecification(std::vector<std::string> tiles,
                                    std::shared_ptr<const Ecs::Conditions::HintData> hint);

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<GetToTileConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::vector<std::string> tiles;
};

// Update, among the condition trackers: the player's current tile.
class GetToTileConditionTrackSystem final : public Ecs::Conditions::BaseConditionTrackSystem<GetToTileTracker> {
protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    // The player's tile is seen again on later passes, so only a tile still on the list changes
    // anything.
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, GetToTileTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

// Registers both kinds' data by name ("TilesBuildingConditionData", "GetToTileConditionData").
void RegisterTileConditionKinds();

}  // namespace Cobbleton::Stages
