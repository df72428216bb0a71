#pragma once

#include <string>

namespace Cobbleton::Buildings {

// One frame: a timed repair or construction finished (a tile sets it with its own id when it opens).
struct RepairCompleteFrame {
    std::string id;
};

}  // namespace Cobbleton::Buildings
