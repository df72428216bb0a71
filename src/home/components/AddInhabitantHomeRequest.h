#pragma once

#include <string>

namespace Cobbleton::Home {

// On a rescued inhabitant: the home inhabitant (its data model's id) to add to the train.
struct AddInhabitantHomeRequest {
    std::string inhabitantId;
};

}  // namespace Cobbleton::Home
