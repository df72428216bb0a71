/*
 * Binds the converter of player unit data as a single instance within the container it is given.
 */
#include "stages/loaders/EntityConvertersInstaller.h"

#include "platform/di/Container.h"
#include "units/player/PlayerUnitDataConverter.h"

namespace Cobbleton::Stages {

void EntityConvertersInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<Units::PlayerUnitDataConverter>().AsSingle();
}

}  // namespace Cobbleton::Stages
