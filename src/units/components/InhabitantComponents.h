#pragma once

#include <string>

namespace Cobbleton::Units {

// An inhabitant: its data model's id.
struct InhabitantComponent {
    std::string id;
};

// The inhabitant has been rescued (its entity goes after a delay).
struct InhabitantPerformedComponent {};

}  // namespace Cobbleton::Units
