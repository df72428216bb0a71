/*
 * Hands the two global system groups to the world: the constructor only stores them, and the
 * pushes wait for Initialize.
 */
#include "world/systems/global/GlobalSystemsInitializer.h"

#include <utility>

namespace Cobbleton::Ecs::Systems::Global {

GlobalSystemsInitializer::GlobalSystemsInitializer(
    std::shared_ptr<ICobbleWorld> cobbleWorld, std::shared_ptr<WorldSystemGroup> globalPreStageSystemsGroup,
    std::shared_ptr<WorldSystemGroup> globalPostStageSystemsGroup)
    : cobbleWorld_(std::move(cobbleWorld)),
      globalPreStageSystemsGroup_(std::move(globalPreStageSystemsGroup)),
      globalPostStageSystemsGroup_(std::move(globalPostStageSystemsGroup)) {}

// Each call pushes both groups again, since nothing here records that it has already run.
void GlobalSystemsInitializer::Initialize() {
    cobbleWorld_->PushSystems(globalPreStageSystemsGroup_);
    cobbleWorld_->PushSystems(globalPostStageSystemsGroup_);
}

}  // namespace Cobbleton::Ecs::Systems::Global
