/*
 * Computes a height for tile building zones from their price anchor and stores it in a
 * PhysicsComponent, whose absence is what marks a zone as still to be measured.
 */
#include "buildings/construction/TileBuildingZoneViewSystem.h"

#include <vector>

#include "buildings/construction/TileBuildingZoneProvider.h"
#include "platform/ecs/World.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Buildings {

void TileBuildingZoneViewSystem::OnAwake() {
    zones = &World()->Filter().With<TileBuildingZoneComponent>().Without<Ecs::Common::PhysicsComponent>().Build();
}

void TileBuildingZoneViewSystem::OnUpdate(float) {
    if (zones->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<TileBuildingZoneComponent>();
    auto& physics = world.GetStash<Ecs::Common::PhysicsComponent>();
    for (const Kestrel::Ecs::Entity entity : *zones) {
        const TileBuildingZoneComponent& zone = components.Get(entity);
        const Kestrel::Engine::Transform* anchor = zone.priceBalloonParent.Get();
        // A zone without an anchor counts from 0: an anchor at y 2.5 with an offset of 0.5 gives
        // 3.0, no anchor gives 0.5.
        const float height = (anchor != nullptr ? anchor->Position().y : 0.0f) + zone.showMeArrowOffsetY;
        Ecs::Common::PhysicsComponent measured;
        measured.height = height;
        physics.Set(entity, measured);
    }
}

}  // namespace Cobbleton::Buildings
