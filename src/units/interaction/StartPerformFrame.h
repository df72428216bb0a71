#pragma once

namespace Cobbleton::Units {

// One-frame: the unit starts working a target with its tool in this frame.
struct StartPerformFrame {};

}  // namespace Cobbleton::Units
