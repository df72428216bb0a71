#pragma once

#include "stages/teleports/TeleportComponents.h"

namespace Cobbleton::Units {

// The teleport request and decision on a unit are the stages' own types; the world's save trigger
// reads the request through this name.
using TeleportUnitRequest = Stages::TeleportUnitRequest;
using TeleportUnitDecision = Stages::TeleportUnitDecision;

}  // namespace Cobbleton::Units
