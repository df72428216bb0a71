/*
 * Meets the installer interface with an empty body; the container gains no bindings.
 */
#include "stages/EntityConvertersInstaller.h"

namespace Cobbleton::Stages {

void EntityConvertersInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
