#pragma once

namespace Cobbleton::Units {

// The unit the player steers. Kept here, with its first user (the world's player lookup), so the
// units' library can build on the world without a cycle.
struct ControlledByPlayer {};

}  // namespace Cobbleton::Units
