/*
 * Keeps one home record in memory and hands the same object to the tests and the systems, so
 * either side sees the other's changes. Fetching or adding an object state creates the record when
 * it is missing, while the queries leave it missing.
 */
#pragma once

#include <memory>
#include <string>

#include "stages/IStageStateRepository.h"
#include "stages/records/HomeStageState.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Testing {

// The home's record only, as an exploration stage sees it: none until the first fetch creates it.
class HomeStateStore final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string& id) override { return id == "LOC_HOME" && home != nullptr; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = home == nullptr;
        if (isNew) {
            home = std::make_shared<Stages::HomeStageState>();
        }
        return home;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override {
        bool isNew = false;
        return FetchHomeState(isNew);
    }
    // The id is ignored: whatever stage is asked for, the home record is returned, and created if
    // needed.
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return FetchHomeState(); }
    void SetStageState(std::shared_ptr<Stages::StageState> state) override {
        // A state of another type casts to null, which leaves the store without a home record.
        home = std::dynamic_pointer_cast<Stages::HomeStageState>(state);
    }
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        // Checks for null first, so a lookup in a fresh game answers false and creates nothing.
        return home != nullptr && home->TryGetObjectState(uniqueId, state);
    }
    bool HasObjectState(const std::string& stageId, const std::string& modelId, const std::string& uniqueId) override {
        std::shared_ptr<Cobbleton::World::WorldObjectState> state;
        return TryGetObjectState(stageId, modelId, uniqueId, state);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        FetchHomeState()->AddObjectState(std::move(state));
    }
    void Save(const std::string&) override {}

    std::shared_ptr<Stages::HomeStageState> home;
};

}  // namespace Cobbleton::Testing
