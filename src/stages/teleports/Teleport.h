#pragma once

#include <memory>

#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/teleports/TeleportDataModel.h"

namespace Cobbleton::Stages {

// A placed teleport as the scene authors it: its model, where it stands, the zone that starts
// it, its collider and the point above which its condition balloons show.
struct Teleport final : IDataComponent, IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Teleport>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<TeleportDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::BoxCollider> triggerZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
};

// Scene side of Teleport ({"type": "TeleportProvider", "fields": {"model": "TELEPORT_LOC_1", ...}}); a
// transform left unset is the provider's own, as resetting it in the editor makes it.
class TeleportProvider final : public Kestrel::Ecs::ComponentProvider<Teleport> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Stages
