/*
 * Swaps the two looks of the workshop button and turns its click into a request component on the
 * button's own entity.
 */
#include "buildings/workshop/WorkshopComponents.h"

#include "platform/ecs/World.h"

namespace Cobbleton::Buildings {

void WorkshopWindowComponent::DeclareFields(Kestrel::Engine::FieldList<WorkshopWindowComponent>& fields) {
    fields.Add("upgradeResortDelay", &WorkshopWindowComponent::upgradeResortDelay);
}

void WorkshopButtonView::SetActive(bool isActive) {
    if (Kestrel::Engine::GameObject* shown = active.Get()) {
        shown->SetActive(isActive);
    }
    if (Kestrel::Engine::GameObject* hidden = inactive.Get()) {
        hidden->SetActive(!isActive);
    }
}

void WorkshopButtonView::DeclareFields(Kestrel::Engine::FieldList<WorkshopButtonView>& fields) {
    fields.Add("active", &WorkshopButtonView::active).Add("inactive", &WorkshopButtonView::inactive);
}

void WorkshopButtonViewProvider::OpenWorkshopWindow() {
    Kestrel::Ecs::World* world = GetWorld();
    // A click can arrive when the world is disposed or the entity is gone, so both are tested, in
    // this order, before the stash is touched; such a click does nothing.
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(GetEntity())) {
        return;
    }
    world->GetStash<OpenHomeWorkshopWindowRequest>().Set(GetEntity(), {});
}

}  // namespace Cobbleton::Buildings
