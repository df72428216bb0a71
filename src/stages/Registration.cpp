#include "stages/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/HomeStageModel.h"
#include "stages/entries/StagePointProvider.h"

namespace Cobbleton::Stages {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<HomeStageView>("HomeStageView");
    registry.Register<StagePointProvider>("StagePointProvider");
}

}  // namespace Cobbleton::Stages
