#include "stages/StageTransitionSystem.h"

namespace Cobbleton::Stages {

void StageTransitionSystem::OnAwake() {}

void StageTransitionSystem::OnUpdate(float) {}

}  // namespace Cobbleton::Stages
