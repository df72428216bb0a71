#include "stages/loaders/EntityFactoriesInstaller.h"

#include "core/assets/IAssetLoader.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "units/Unit.h"
#include "units/UnitFactory.h"
#include "world/actions/ActionsFactory.h"
#include "world/conditions/ConditionsFactory.h"

namespace Cobbleton::Stages {

void EntityFactoriesInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<Units::UnitFactory>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return std::make_shared<Units::UnitFactory>(context.Resolve<Kestrel::Di::Instantiator>(),
                                                        context.Resolve<Units::UnitSettings>());
        })
        .AsSingle();
    c.Bind<Units::UnitDisposer>().AsSingle();
    c.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
    c.Bind<Ecs::Conditions::ConditionsFactory>().AsSingle();
}

}  // namespace Cobbleton::Stages
