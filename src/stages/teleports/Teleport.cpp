/*
 * Registers the scene fields of a teleport and copies the authored data onto its entity, filling
 * in a missing transform on the way.
 */
#include "stages/teleports/Teleport.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Stages {

void Teleport::DeclareFields(Kestrel::Engine::FieldList<Teleport>& fields) {
    fields.Add("model", &Teleport::model)
        .Add("transform", &Teleport::transform)
        .Add("triggerZone", &Teleport::triggerZone)
        .Add("physics", &Teleport::physics)
        .Add("balloonParent", &Teleport::balloonParent);
}

void TeleportProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    Teleport teleport = GetData();
    // Done on the copy before it is stored, so the authored data keeps its unset transform.
    if (!teleport.transform) {
        teleport.transform = &GetTransform();
    }
    world.GetStash<Teleport>().Set(entity, std::move(teleport));
}

}  // namespace Cobbleton::Stages
