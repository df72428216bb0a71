#include "stages/installers/MapInstaller.h"

namespace Cobbleton::Stages {

void MapInstaller::DeclareFields(Kestrel::Engine::FieldList<MapInstaller>& fields) {
    fields.Add("playerIcon", &MapInstaller::playerIcon);
}

void MapInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
