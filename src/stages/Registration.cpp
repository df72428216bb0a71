#include "stages/Registration.h"

#include "core/assets/DataAssetFields.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/HomeStageModel.h"
#include "stages/entries/StagePointProvider.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/exploration/ExplorationStageView.h"
#include "stages/teleports/Teleport.h"

namespace Cobbleton::Stages {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // The root views are given their model by the stage's container (Construct).
    Kestrel::Engine::RegisterComponent<HomeStageView>("HomeStageView");
    registry.Register<StagePointProvider>("StagePointProvider");
    Kestrel::Engine::RegisterComponent<ExplorationStageView>("ExplorationStageView");
    registry.Register<TeleportProvider>("TeleportProvider");
}

}  // namespace Cobbleton::Stages
