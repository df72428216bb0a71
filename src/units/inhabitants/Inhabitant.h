/*
 * Declares the scene-authored form of an inhabitant and the provider that attaches it to an
 * entity. Inhabitant is both the record the scene fills in and the source that the stage
 * interfaces read: they get its model, transform and collider through three overrides. Two of
 * those hand back a stored field, while the transform is worked out from gameObject, which the
 * provider sees to before the component is stored.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "units/inhabitants/InhabitantDataModel.h"

namespace Kestrel::Ecs {
class EntityProvider;
}
namespace Kestrel::Nav {
class NavMeshCutComponent;
}

namespace Cobbleton::Units {

// A placed inhabitant as the scene authors it: its model, its canvas template and anchor, its
// animator, lift or flight, rescue zone, hint and particles.
struct Inhabitant final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Inhabitant>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    // Copying an Inhabitant, as the provider does, copies this pointer and not the model, so every
    // copy sees the same model data. Model() gives out shared ownership too, and null if none was
    // set.
    std::shared_ptr<InhabitantDataModel> model;
    Kestrel::Engine::Ref<InhabitantCanvas> inhabitantCanvas;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> canvasPoint;
    float zoomOutOffset = 0;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    // InhabitantView has lift fields of the same names, and there this duration counts towards the
    // removal time only without a flyTo point, while the delay counts in both cases: delay 0.5 and
    // duration 1.5 give 2 seconds.
    float liftAnimationDuration = 0;
    float liftAnimationDelay = 0;
    float liftHeight = 0;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> collisionTarget;
    Kestrel::Engine::Ref<InhabitantHint> hint;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> skinRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> activationZoneVisual;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> backpack;
    FlyToSettings flyToSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Kestrel::Nav::NavMeshCutComponent> navmeshCut;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>> activeUnmet;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>> activeMet;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
};

// Scene side of Inhabitant ({"type": "InhabitantProvider", "fields": {"model": "INH_1", ...}}); a
// `gameObject` left unset is the provider's own object.
class InhabitantProvider final : public Kestrel::Ecs::ComponentProvider<Inhabitant> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<InhabitantProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Units
