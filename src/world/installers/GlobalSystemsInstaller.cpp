/*
 * Sets up two WorldSystemGroup bindings that share a type and are told apart by id, plus the
 * single global initializer. Each group binding names a static method that fills a sub-container,
 * and the group is resolved out of that one. The cleanup systems bound for the post-stage group
 * therefore stay out of the pre-stage group.
 */
#include "world/installers/GlobalSystemsInstaller.h"

#include "platform/di/Container.h"
#include "stages/StageTransitionSystem.h"
#include "stages/UnloadStageSystem.h"
#include "units/CollisionCleanupSystem.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/systems/global/GlobalSystemsInitializer.h"

namespace Cobbleton::Ecs::Systems::Global {

using Kestrel::Ecs::ICleanupSystem;

void GlobalSystemsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<IGlobalSystemsInitializer>().To<GlobalSystemsInitializer>().AsSingle();
    c.Bind<WorldSystemGroup>()
        .WithId(SystemGroupIds::GlobalPreStage)
        .FromSubContainerResolve()
        .ByMethod(&GlobalSystemsInstaller::InstallPreStageSystems)
        .AsCached();
    c.Bind<WorldSystemGroup>()
        .WithId(SystemGroupIds::GlobalPostStage)
        .FromSubContainerResolve()
        .ByMethod(&GlobalSystemsInstaller::InstallPostStageSystems)
        .AsCached();
}

void GlobalSystemsInstaller::InstallPreStageSystems(Kestrel::Di::Container& s) {
    // No WithId here: the id selects the group in the outer container, while inside the
    // sub-container it is passed as a constructor argument.
    s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::GlobalPreStage);
}

void GlobalSystemsInstaller::InstallPostStageSystems(Kestrel::Di::Container& s) {
    s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::GlobalPostStage);
    // These four share one contract, so keep the lines in this order when adding a system.
    s.Bind<ICleanupSystem>().To<Stages::StageTransitionSystem>().AsCached();
    s.Bind<ICleanupSystem>().To<Common::OneFrame::DestroyEntityCleanupSystem>().AsCached();
    s.Bind<ICleanupSystem>().To<Units::CollisionCleanupSystem>().AsCached();
    s.Bind<ICleanupSystem>().To<Stages::UnloadStageSystem>().AsCached();
}

}  // namespace Cobbleton::Ecs::Systems::Global
