#include "stages/loaders/LoaderInstaller.h"

#include "items/loaders/ItemTemplateLoader.h"
#include "platform/di/Container.h"
#include "stages/spawn/CountedItemLoader.h"

namespace Cobbleton::Stages {

void LoaderInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<CountedItemLoader>().AsSingle();
}

}  // namespace Cobbleton::Stages
