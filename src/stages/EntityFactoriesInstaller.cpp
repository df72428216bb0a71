/*
 * Leaves the container unchanged, since InstallBindings has an empty body.
 */
#include "stages/EntityFactoriesInstaller.h"

namespace Cobbleton::Stages {

void EntityFactoriesInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
