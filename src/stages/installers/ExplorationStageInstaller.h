#pragma once

#include <memory>

#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/exploration/ExplorationStageView.h"
#include "stages/installers/BaseStageInstaller.h"
#include "stages/installers/ExplorationWorldSystemSettings.h"

namespace Cobbleton::Stages {

// The installer of an exploration stage scene: the base stage bindings, the home command, the
// scene's path finder and the randomizers; in the model's container the tile graph (given only to
// the model) and the stage's system list.
}  // namespace Cobbleton::Stages

namespace Cobbleton::Ui {
class OnScreenJoystick;
}

namespace Cobbleton::Stages {

class ExplorationStageInstaller final
    : public BaseStageInstaller<ExplorationStageView, ExplorationStageModel> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ExplorationStageInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    ExplorationWorldSystemSettings systemSettings;
    // The HUD's joystick: given to the joystick locker and the joystick hint only. Optional.
    Kestrel::Engine::Ref<Ui::OnScreenJoystick> joystick;

protected:
    void InstallSubContainer(Kestrel::Di::Container& subContainer) override;
};

}  // namespace Cobbleton::Stages
