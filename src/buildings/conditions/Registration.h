#pragma once

namespace Cobbleton::Buildings {

// The build-object condition and the transform-object action, for the handlers' editor data.
void RegisterBuildingKinds();

}  // namespace Cobbleton::Buildings
