#include "units/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"

namespace Cobbleton::Units {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<UnitProvider>("UnitProvider");
    registry.Register<UnitCanvasView>("UnitCanvasView");
}

}  // namespace Cobbleton::Units
