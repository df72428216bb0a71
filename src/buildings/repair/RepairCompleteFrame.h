#pragma once

#include <string>

namespace Cobbleton::Buildings {

// One frame: a repair or a construction (a tile among them) with this id was completed.
struct RepairCompleteFrame {
    std::string id;
};

}  // namespace Cobbleton::Buildings
