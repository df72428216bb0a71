/*
 * Makes no binding of its own and only runs three further installers through the container it is
 * given, converters first and loaders last.
 */
#include "world/installers/WorldCommonSystemsInstaller.h"

#include "platform/di/Container.h"
#include "stages/loaders/EntityConvertersInstaller.h"
#include "stages/loaders/EntityFactoriesInstaller.h"
#include "stages/loaders/LoaderInstaller.h"

namespace Cobbleton::Ecs {

void WorldCommonSystemsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Install<Stages::EntityConvertersInstaller>();
    c.Install<Stages::EntityFactoriesInstaller>();
    c.Install<Stages::LoaderInstaller>();
}

}  // namespace Cobbleton::Ecs
