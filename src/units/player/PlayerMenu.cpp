/*
 * Watches three kinds of frame event and, when one is present, calls UpdateWindow on each open
 * player menu.
 */
#include "units/player/PlayerMenu.h"

#include "items/equipment/EquipmentComponent.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/player/PlayerPreview.h"

namespace Cobbleton::Units {

void PlayerMenuWindowSystem::OnAwake() {
    auto& world = *World();
    changedPreviews_ = &world.Filter().With<PlayerPreview>().With<UnitEquipmentChangedFrame>().Build();
    stored_ = &world.Filter().With<Items::StoreEquipmentItem>().Build();
    levelUps_ = &world.Filter().With<PlayerLevelUpFrame>().Build();
    openMenus_ = &world.Filter().With<PlayerMenuWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

void PlayerMenuWindowSystem::OnUpdate(float) {
    // The event filters are only tested for being empty, so three items stored in one frame still
    // give each menu a single refresh.
    if (changedPreviews_->IsEmpty() && stored_->IsEmpty() && levelUps_->IsEmpty()) {
        return;
    }
    auto& menus = World()->GetStash<PlayerMenuWindowComponent>();
    for (const Kestrel::Ecs::Entity entity : *openMenus_) {
        // An entity whose window reference resolves to null is skipped.
        if (Ui::PlayerMenuWindowBase* window = menus.Get(entity).Window.Get()) {
            window->UpdateWindow();
        }
    }
}

}  // namespace Cobbleton::Units
