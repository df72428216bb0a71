#pragma once

#include <string>

namespace Cobbleton::Stages {

// The id of the stage the player is in.
class CurrentStageProvider {
public:
    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

private:
    std::string id_;
};

}  // namespace Cobbleton::Stages
