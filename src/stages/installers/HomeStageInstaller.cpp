#include "stages/installers/HomeStageInstaller.h"

#include <memory>

#include "platform/di/Container.h"

namespace Cobbleton::Stages {

void HomeStageInstaller::DeclareFields(Kestrel::Engine::FieldList<HomeStageInstaller>& fields) {
    fields.Add("systemSettings", &HomeStageInstaller::systemSettings);
}

void HomeStageInstaller::InstallSubContainer(Kestrel::Di::Container& s) {
    s.Install<HomeWorldSystemsInstaller>(std::make_shared<HomeWorldSystemsSettings>(systemSettings));
}

}  // namespace Cobbleton::Stages
