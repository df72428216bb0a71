#include "stages/installers/MapInstaller.h"

#include "platform/di/Container.h"
#include "stages/map/IMapService.h"

namespace Cobbleton::Stages {

void MapInstaller::DeclareFields(Kestrel::Engine::FieldList<MapInstaller>& fields) {
    fields.Add("playerIcon", &MapInstaller::playerIcon);
}

void MapInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.BindInterfacesAndSelfTo<MapService, IMapService>().AsSingle();
}

}  // namespace Cobbleton::Stages
