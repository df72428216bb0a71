/*
 * Ties the train's scene component types to the names that scene data gives in "type". The
 * registry is a global one, so the call needs no arguments, and a name changed here must change in
 * the scene data too.
 */
#include "home/Registration.h"

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Cobbleton::Home {

void RegisterHomeComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<LocomotiveProvider>("LocomotiveProvider");
    registry.Register<CarriageSkin>("CarriageSkin");
    registry.Register<CarriageWorkerPlacement>("CarriageWorkerPlacement");
    registry.Register<CarriageLineProvider>("CarriageLineProvider");
    registry.Register<CarriageSlotProvider>("CarriageSlotProvider");
}

}  // namespace Cobbleton::Home
