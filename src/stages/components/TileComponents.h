#pragma once

#include <string>

#include "stages/tiles/TileView.h"

namespace Cobbleton::Stages {

// The tile an entity belongs to.
struct TileParent {
    std::string id;
};

}  // namespace Cobbleton::Stages
