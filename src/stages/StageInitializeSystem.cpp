/*
 * Registers WorldReadyFrame for removal at the Cleanup step, which is what makes that marker last
 * one frame.
 */
#include "stages/StageInitializeSystem.h"

#include "world/WorldReadyFlag.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Stages {

void StageInitializeSystem::OnAwake() {
    Ecs::Extensions::RegisterOneFrameFilter<Ecs::WorldReadyFrame>(
        *World(), Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

}  // namespace Cobbleton::Stages
