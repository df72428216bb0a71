#pragma once

namespace Cobbleton::Units {

// Asks to destroy the unit in the cleanup phase.
struct ShouldDestroyUnitFlag {};

}  // namespace Cobbleton::Units
