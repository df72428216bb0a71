/*
 * Keeps object records in an in-memory map, so a test can seed a record before a spawn and read
 * back what the systems saved. Stage lookups return null. The object methods ignore their stage
 * argument, so one unique id means one record across stages.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stages/IStageStateRepository.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Testing {

// Saved records by unique id.
class RecordsRepository final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        // On a miss `state` keeps whatever the caller had in it.
        const auto found = records.find(uniqueId);
        if (found == records.end()) {
            return false;
        }
        state = found->second;
        return true;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string& uniqueId) override {
        return records.contains(uniqueId);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        // `state` must not be null. std::move is a mere cast, so the id is read before the
        // assignment empties the pointer; a repeated id replaces the earlier record.
        records[state->uniqueId] = std::move(state);
    }
    void Save(const std::string&) override {}

    template <class T>
    T* Get(const std::string& uniqueId) {
        // Null means an unknown id or a record of another type; the map keeps ownership.
        const auto found = records.find(uniqueId);
        return found == records.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }

    std::map<std::string, std::shared_ptr<Cobbleton::World::WorldObjectState>> records;
};

}  // namespace Cobbleton::Testing
