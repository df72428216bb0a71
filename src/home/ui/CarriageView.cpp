/*
 * Connects the train's views to the scene and to the ECS world. The scene builds components by the
 * names registered here, and a view provider then copies its field data onto its entity as a
 * component that other systems query. A small system also turns requests to reinitialize carriage
 * windows into markers that last one frame.
 */
#include "home/ui/CarriageView.h"

#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CurvedLayout.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "home/ui/ResourcePanel.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/ui/VerticalWorldScroll.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowsEventBus.h"
#include "ui/common/CommonControls.h"
#include "ui/routing/Routers.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

// The strings are the keys under which scene data fills these references, so renaming one here
// without changing the scenes breaks the link.
void CarriageView::DeclareFields(Kestrel::Engine::FieldList<CarriageView>& fields) {
    fields.Add("router", &CarriageView::router)
        .Add("interactEntityButton", &CarriageView::interactEntityButton)
        .Add("statusTarget", &CarriageView::statusTarget)
        .Add("upgradeVfx", &CarriageView::upgradeVfx)
        .Add("buildVfx", &CarriageView::buildVfx);
}

void CarriageViewProvider::Initialize() {
    // The router is optional. It gets the entity before the component is stored, so a view found
    // through the stash already has a router that knows its entity.
    if (Ui::CarriageWindowRouter* router = GetData().router.Get()) {
        router->SetEntity(GetEntity());
    }
    GetWorld()->GetStash<CarriageView>().Set(GetEntity(), GetData());
    Ecs::Extensions::DestroyWithSystems(GetEntity());
}

void CarriagesWindowReinitializationSystem::Process(Kestrel::Ecs::Entity entity, CarriagesWindowReinitializeRequest&,
                                                     float) {
    // The request is marked for removal as it is handled, so it yields one marker and not one per
    // update. The marker sits on an entity of its own and does not depend on the request's
    // lifetime.
    Ecs::Extensions::MarkToRemove(entity);
    Kestrel::Ecs::World& world = *World();
    const Kestrel::Ecs::Entity frame = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<CarriagesWindowReinitializeFrame>().Set(frame, {});
}

// Has to run before a scene that uses these names is loaded, since the registry is what maps a
// name to its type. Types that take services from the container go through RegisterComponent; the
// others register directly with the global registry.
void RegisterHomeUiComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<CarriageViewProvider>("CarriageViewProvider");
    // The scroll takes the world-tap switch and the window bus from the scene container.
    Kestrel::Engine::RegisterComponent<VerticalWorldScroll>("VerticalWorldScroll");
    registry.Register<CurvedLayout>("CurvedLayout");
    registry.Register<LengthElement>("LengthElement");
    registry.Register<CarriageCloseupContainer>("CarriageCloseupContainer");
    registry.Register<ResourcePanelProvider>("ResourcePanelProvider");
    registry.Register<CarriageStateView>("CarriageStateView");
    registry.Register<FactoryStateView>("FactoryStateView");
    registry.Register<WarehouseFullBalloon>("WarehouseFullBalloon");
    registry.Register<CarriageScrollView>("CarriageScrollView");
    registry.Register<FactoryScrollView>("FactoryScrollView");
    registry.Register<CarriageScrollViewProvider>("CarriageScrollViewProvider");
    Kestrel::Engine::RegisterComponent<CarriageScrollRouter>("CarriageScrollRouter");
    registry.Register<CarriageScrollCenterer>("CarriageScrollCenterer");
    registry.Register<UpgradeDescriptionPanel>("UpgradeDescriptionPanel");
    registry.Register<CarriageUpgradeDescription>("CarriageUpgradeDescription");
    registry.Register<CarriageUpgradeValue>("CarriageUpgradeValue");
    registry.Register<HomeHUDResourceAnimatorProvider>("HomeHUDResourceAnimatorProvider");
}

}  // namespace Cobbleton::Home
