#pragma once

#include <optional>
#include <string>

namespace Cobbleton::Stages {

// The id of the current stage; none until the first load sets it, kept through an unload.
class CurrentStageProvider {
public:
    static constexpr const char* HomeStageId = "LOC_HOME";

    const std::optional<std::string>& Id() const { return id; }
    void SetStage(std::string stageId) { id = std::move(stageId); }
    bool IsHome() const { return id && *id == HomeStageId; }

private:
    std::optional<std::string> id;
};

}  // namespace Cobbleton::Stages
