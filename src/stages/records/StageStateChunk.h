#pragma once

#include <memory>
#include <string>

#include "core/storage/DataChunk.h"
#include "stages/records/StageState.h"

namespace Cobbleton::Stages {

// The chunk "stages/<stage id>" holding one stage's state.
class StageStateChunk final : public Kestrel::DataChunk {
public:
    static std::string GetContractKey(const std::string& stageId) { return "stages/" + stageId; }

    // The key of the state's stage; a chunk without a state has no key.
    std::string ContractKey() const override;
    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<StageState> state;
};

}  // namespace Cobbleton::Stages
