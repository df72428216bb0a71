#include "stages/Registration.h"

#include "core/assets/DataAssetFields.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/HomeStageModel.h"
#include "stages/entries/StagePointProvider.h"
#include "stages/exploration/ExplorationStageView.h"
#include "stages/teleports/Teleport.h"

namespace Cobbleton::Stages {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<HomeStageView>("HomeStageView");
    registry.Register<StagePointProvider>("StagePointProvider");
    registry.Register<ExplorationStageView>("ExplorationStageView");
    registry.Register<TeleportProvider>("TeleportProvider");
}

}  // namespace Cobbleton::Stages
