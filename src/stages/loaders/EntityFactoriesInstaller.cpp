/*
 * Gathers in one container the bindings that build units, modifications, actions and conditions,
 * those bound directly here as single instances.
 */
#include "stages/loaders/EntityFactoriesInstaller.h"

#include "combat/enemies/EnemyUnits.h"
#include "combat/modifications/ModificationsFactory.h"
#include "platform/di/Container.h"
#include "units/player/UnitFactoriesInstaller.h"
#include "world/actions/ActionsFactory.h"
#include "world/conditions/ConditionsFactory.h"

namespace Cobbleton::Stages {

void EntityFactoriesInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The player's units come with an installer of their own, while the enemy converter, state
    // loader and factory are bound directly below.
    c.Install<Units::UnitFactoriesInstaller>();
    c.Bind<Combat::ModificationsFactory>().AsSingle();
    c.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
    c.Bind<Ecs::Conditions::ConditionsFactory>().AsSingle();
    c.Bind<Combat::EnemyUnitDataConverter>().AsSingle();
    c.Bind<Combat::EnemyUnitStateLoader>().AsSingle();
    c.Bind<Combat::EnemyFactory>().AsSingle();
}

}  // namespace Cobbleton::Stages
