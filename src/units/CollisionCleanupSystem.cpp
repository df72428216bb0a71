#include "units/CollisionCleanupSystem.h"

namespace Cobbleton::Units {

void CollisionCleanupSystem::OnAwake() {}

void CollisionCleanupSystem::OnUpdate(float) {}

}  // namespace Cobbleton::Units
