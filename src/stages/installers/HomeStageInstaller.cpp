#include "stages/installers/HomeStageInstaller.h"

#include <memory>

#include "home/carriages/CarriageLinePool.h"
#include "platform/di/Container.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Stages {

void HomeStageInstaller::DeclareFields(Kestrel::Engine::FieldList<HomeStageInstaller>& fields) {
    fields.Add("systemSettings", &HomeStageInstaller::systemSettings);
}

void HomeStageInstaller::InstallSubContainer(Kestrel::Di::Container& s) {
    s.Bind<Home::CarriageLineProvider::Pool>().To<Home::CarriageLinePool>().AsSingle();
    s.Install<HomeWorldSystemsInstaller>(std::make_shared<HomeWorldSystemsSettings>(systemSettings));
}

}  // namespace Cobbleton::Stages
