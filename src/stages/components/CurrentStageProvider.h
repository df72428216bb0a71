#pragma once

#include <string>

namespace Cobbleton::Stages {

// The id of the stage being played.
class CurrentStageProvider {
public:
    const std::string& Id() const { return id; }
    void SetId(std::string stageId) { id = std::move(stageId); }

private:
    std::string id;
};

}  // namespace Cobbleton::Stages
