/*
 * Leaves the container as it was; InstallBindings does nothing.
 */
#include "stages/LoaderInstaller.h"

namespace Cobbleton::Stages {

void LoaderInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
