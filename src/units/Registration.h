#pragma once

namespace Cobbleton::Units {

// Registers the unit component classes that scene and template files name ("UnitProvider",
// "UnitCanvasView", "HealthBar", "CollisionDetectorProvider", "CollisionTargetProvider",
// "ActivationZoneProvider", "PlayerSkin", and the scene helpers "ActivationTrigger" and
// "ContextBalloon"). The player's own ("PlayerUnitProvider") come with Units::RegisterPlayerComponents.
void RegisterComponents();

}  // namespace Cobbleton::Units
