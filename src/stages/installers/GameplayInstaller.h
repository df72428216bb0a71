#pragma once

#include <memory>
#include <string>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Units {
class PlayerUnitDataState;
}

namespace Cobbleton::Stages {

class StageRedirectionSettings;

// The main scene's stage machinery, bound for the life of the boot: the stage state repository,
// the current stage, the stage token (in a private container T), the stage loader (in a private
// container L with a kernel of its own), the stage commands (built in a private container S) and a
// few gameplay services beside them. The cancellation token with id Stage is read afresh at every
// injection, so a stage's services hold the token that this stage's unload cancels.
class GameplayInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static constexpr const char* TimeToUpdateSpawnPointId = "TimeToUpdateSpawnPoint";

    static void DeclareFields(Kestrel::Engine::FieldList<GameplayInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<Units::PlayerUnitDataState> playerUnitState;
    float timeToUpdateSpawnPoint = 0;
    std::shared_ptr<StageRedirectionSettings> stageRedirectionSettings;
    std::string startStageId;

private:
    static void InstallStageLoader(Kestrel::Di::Container& l,
                                   const std::shared_ptr<Kestrel::Di::Container>& t);
    static void InstallStageCommands(Kestrel::Di::Container& s);
};

}  // namespace Cobbleton::Stages
