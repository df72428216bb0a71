/*
 * Ties each decorative component type to the string name it is registered under. RegisterComponent
 * is a template, so the header defining each type has to be included here, and a new behaviour
 * needs both an include and a call.
 */
#include "world/decor/Registration.h"

#include "platform/engine/injection/RegisterComponent.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/tiles/TileModel.h"
#include "world/decor/BagCarousel.h"
#include "world/decor/Chicken.h"
#include "world/decor/FerrisWheelRotator.h"
#include "world/decor/Kickable.h"
#include "world/decor/Pigeon.h"
#include "world/decor/XRay.h"

namespace Cobbleton::Gameplay {

void RegisterDecorComponents() {
    using Kestrel::Engine::RegisterComponent;
    // The names are bare class names without their namespaces, so two types from different
    // namespaces must not share one.
    RegisterComponent<ObjectAnimations::Chicken>("Chicken");
    RegisterComponent<ObjectAnimations::Pigeon>("Pigeon");
    RegisterComponent<ObjectAnimations::Kickable>("Kickable");
    RegisterComponent<ObjectAnimations::FerrisWheelRotator>("FerrisWheelRotator");
    RegisterComponent<ObjectAnimations::BagsCarousel::BagCarouselController>("BagCarouselController");
    RegisterComponent<ObjectAnimations::BagsCarousel::BagSplineAnimate>("BagSplineAnimate");
    RegisterComponent<XRay::XRayVisibilityController>("XRayVisibilityController");
    RegisterComponent<XRay::XRayLight>("XRayLight");
}

}  // namespace Cobbleton::Gameplay
