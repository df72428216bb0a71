#pragma once

namespace Cobbleton::Combat {

// The unit is dead; world features leave it out.
struct IsDeadFlag {};

}  // namespace Cobbleton::Combat
