#pragma once

#include <string>

namespace Cobbleton::Home {

// Asks the home to take in the inhabitant of this model id (the debug console writes it).
struct AddInhabitantHomeRequest {
    std::string id;
};

}  // namespace Cobbleton::Home
