#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/records/ComicsState.h"
#include "items/records/ItemTransactionState.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Stages {

// The saved state of one stage; its "type" ("exploration" or "home") names the record class, which
// the stage-state converter attached at start-up creates when reading.
class StageState {
public:
    using JsonConverterBase = StageState;

    explicit StageState(std::string stageType);
    StageState(std::string stageType, std::string stageId);
    virtual ~StageState() = default;

    virtual void WriteJson(Kestrel::Json::Writer& writer) const;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);

    // The record of the placed object with that unique id.
    virtual bool TryGetObjectState(const std::string& uniqueId,
                                   std::shared_ptr<World::WorldObjectState>& state) const = 0;
    virtual void AddObjectState(std::shared_ptr<World::WorldObjectState> state) = 0;

    // Adds the record unless that very object is listed already (identity, not value).
    void AddTransaction(std::shared_ptr<Items::ItemTransactionState> state);
    // Removes the first record with that transaction id; nothing when none has it.
    void RemoveTransaction(std::string_view transactionId);

    std::string type;
    std::string id;
    std::vector<std::string> shownComicsId;
    std::shared_ptr<Content::ComicsState> startedComics;
    std::vector<std::shared_ptr<Items::ItemTransactionState>> transactions;
    float playtime = 0;
};

}  // namespace Cobbleton::Stages
