#pragma once

#include <memory>
#include <string>

#include "stages/records/StageState.h"

namespace Cobbleton::Stages {

// The saved states of the stages.
class IStageStateRepository {
public:
    virtual ~IStageStateRepository() = default;
    virtual std::shared_ptr<StageState> GetStageState(const std::string& stageId) = 0;
};

}  // namespace Cobbleton::Stages
