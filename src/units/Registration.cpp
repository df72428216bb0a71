/*
 * Ties the type names written in scene and template files to component classes, through the global
 * registry. It has to run before a file that names one of these types is loaded.
 */
#include "units/Registration.h"

#include "buildings/triggers/ActivationTrigger.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/components/ContextBalloonComponent.h"
#include "units/Unit.h"
#include "units/canvas/HealthBar.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/FiniteStateMachineProvider.h"
#include "units/player/PlayerSkin.h"

namespace Cobbleton::Units {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // The string, not the class name, is what a file's "type" must match: {"type": "UnitProvider"}
    // finds this entry. A class can be renamed freely while its string stays.
    registry.Register<UnitProvider>("UnitProvider");
    registry.Register<UnitCanvasView>("UnitCanvasView");
    registry.Register<HealthBar>("HealthBar");
    registry.Register<CollisionDetectorProvider>("CollisionDetectorProvider");
    registry.Register<CollisionTargetProvider>("CollisionTargetProvider");
    registry.Register<ActivationZoneProvider>("ActivationZoneProvider");
    registry.Register<FiniteStateMachineProvider>("FiniteStateMachineProvider");
    registry.Register<PlayerSkin>("PlayerSkin");
    // Scene helpers of later subsystems that the unit templates and stage scenes name.
    registry.Register<Buildings::ActivationTrigger>("ActivationTrigger");
    registry.Register<Stages::ContextBalloon>("ContextBalloon");
}

}  // namespace Cobbleton::Units
