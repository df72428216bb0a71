#pragma once

#include <string>

namespace Cobbleton::Stages {

// A placed object: its data model's id and its unique id.
struct WorldObjectComponent {
    std::string modelId;
    std::string uniqueId;
};

}  // namespace Cobbleton::Stages
