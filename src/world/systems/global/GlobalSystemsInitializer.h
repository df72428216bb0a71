/*
 * Declares the start-up step that hands the global system groups to the world. Both groups have
 * the same C++ type, so the Dependencies list tells them apart by their SystemGroupIds value and
 * names them in the constructor's order.
 */
#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "world/ICobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/systems/global/IGlobalSystemsInitializer.h"

namespace Cobbleton::Ecs::Systems::Global {

class GlobalSystemsInitializer final : public IGlobalSystemsInitializer {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<ICobbleWorld>,
        Kestrel::Di::Id<SystemGroupIds::GlobalPreStage, std::shared_ptr<WorldSystemGroup>>,
        Kestrel::Di::Id<SystemGroupIds::GlobalPostStage, std::shared_ptr<WorldSystemGroup>>>;

    // Swapping the two group parameters would still compile, so keep them in step with
    // Dependencies.
    GlobalSystemsInitializer(std::shared_ptr<ICobbleWorld> cobbleWorld,
                             std::shared_ptr<WorldSystemGroup> globalPreStageSystemsGroup,
                             std::shared_ptr<WorldSystemGroup> globalPostStageSystemsGroup);

    void Initialize() override;

private:
    std::shared_ptr<ICobbleWorld> cobbleWorld_;
    std::shared_ptr<WorldSystemGroup> globalPreStageSystemsGroup_;
    std::shared_ptr<WorldSystemGroup> globalPostStageSystemsGroup_;
};

}  // namespace Cobbleton::Ecs::Systems::Global
