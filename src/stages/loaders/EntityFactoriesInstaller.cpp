#include "stages/loaders/EntityFactoriesInstaller.h"

#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "units/Unit.h"
#include "units/UnitFactory.h"

namespace Cobbleton::Stages {

void EntityFactoriesInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<Units::UnitFactory>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return std::make_shared<Units::UnitFactory>(context.Resolve<Kestrel::Di::Instantiator>(),
                                                        context.Resolve<Units::UnitSettings>());
        })
        .AsSingle();
    c.Bind<Units::UnitDisposer>().AsSingle();
}

}  // namespace Cobbleton::Stages
