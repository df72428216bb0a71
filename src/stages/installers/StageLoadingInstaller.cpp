#include "stages/installers/StageLoadingInstaller.h"

namespace Cobbleton::Stages {

void StageLoadingInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
