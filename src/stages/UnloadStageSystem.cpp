#include "stages/UnloadStageSystem.h"

namespace Cobbleton::Stages {

void UnloadStageSystem::OnAwake() {}

void UnloadStageSystem::OnUpdate(float) {}

}  // namespace Cobbleton::Stages
