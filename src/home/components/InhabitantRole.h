#pragma once

namespace Cobbleton::Home {

// Which inhabitants a worker place takes; `Any` takes everyone.
enum class InhabitantRole { Any = 0, Food = 1, Bolt = 2, Happiness = 3 };

// A place of `place`'s role may take an inhabitant of `inhabitant`'s role.
constexpr bool IsRoleMatching(InhabitantRole place, InhabitantRole inhabitant) {
    return place == InhabitantRole::Any || place == inhabitant;
}

}  // namespace Cobbleton::Home
