#pragma once

namespace Cobbleton::Gameplay {

// Registers the decorative behaviours and the X-ray (Chicken, Pigeon, Kickable, FerrisWheelRotator,
// BagCarouselController, BagSplineAnimate, XRayVisibilityController, XRayLight) for scenes and
// templates; once at start-up, before any scene loads.
void RegisterDecorComponents();

}  // namespace Cobbleton::Gameplay
