#include "stages/installers/SettingsInstaller.h"

namespace Cobbleton::Stages {

void SettingsInstaller::DeclareFields(Kestrel::Engine::FieldList<SettingsInstaller>&) {}

void SettingsInstaller::InstallBindings(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
