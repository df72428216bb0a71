#include "stages/installers/ExplorationStageInstaller.h"

namespace Cobbleton::Stages {

void ExplorationStageInstaller::DeclareFields(Kestrel::Engine::FieldList<ExplorationStageInstaller>& fields) {
    fields.Add("systemSettings", &ExplorationStageInstaller::systemSettings);
}

void ExplorationStageInstaller::InstallBindings(Kestrel::Di::Container& c) {
    BaseStageInstaller::InstallBindings(c);
}

void ExplorationStageInstaller::InstallSubContainer(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
