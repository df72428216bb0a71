#include "stages/installers/GameplayInstaller.h"

#include "core/assets/DataAssetFields.h"
#include "stages/commands/StageCommands.h"
#include "units/player/PlayerUnitData.h"

namespace Cobbleton::Stages {

void GameplayInstaller::DeclareFields(Kestrel::Engine::FieldList<GameplayInstaller>& fields) {
    fields.Add("playerUnitState", &GameplayInstaller::playerUnitState)
        .Add("timeToUpdateSpawnPoint", &GameplayInstaller::timeToUpdateSpawnPoint)
        .Add("stageRedirectionSettings", &GameplayInstaller::stageRedirectionSettings)
        .Add("startStageId", &GameplayInstaller::startStageId);
}

void GameplayInstaller::InstallBindings(Kestrel::Di::Container&) {}

void GameplayInstaller::InstallStageLoader(Kestrel::Di::Container&,
                                           const std::shared_ptr<Kestrel::Di::Container>&) {}

void GameplayInstaller::InstallStageCommands(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
