#include "stages/installers/ExplorationWorldSystemSettings.h"

#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"
#include "units/Unit.h"

namespace Cobbleton::Stages {

void ExplorationWorldSystemSettings::DeclareFields(
    Kestrel::Engine::FieldList<ExplorationWorldSystemSettings>& fields) {
    fields.Add("unitSettings", &ExplorationWorldSystemSettings::unitSettings);
}

void ExplorationWorldSystemSettings::BindGlobal(Kestrel::Di::Container& container) {
    if (unitSettings) {
        container.BindInstance(unitSettings);
    }
}

void ExplorationWorldSystemSettings::BindSubContainer(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
