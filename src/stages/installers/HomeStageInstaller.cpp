#include "stages/installers/HomeStageInstaller.h"

namespace Cobbleton::Stages {

void HomeStageInstaller::DeclareFields(Kestrel::Engine::FieldList<HomeStageInstaller>&) {}

void HomeStageInstaller::InstallSubContainer(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
