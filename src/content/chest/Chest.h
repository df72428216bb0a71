/*
 * Describes a chest as placed in a scene, before it has its runtime components. ChestProvider puts
 * the Chest on an entity; spawning then takes id, price and reward from its data model, and
 * placement, effects and timing from the other fields.
 */
#pragma once

#include <memory>

#include "content/chest/ChestComponents.h"
#include "content/chest/ChestDataModel.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "units/interaction/InteractionComponents.h"

namespace Cobbleton::Content {

// Scene form of an interaction clip: {"variant": 0, "clip": 1} (clip 0: none).
struct ChestInteractClip {
    int variant = 0;
    int clip = 0;

    static void DeclareFields(Kestrel::Engine::FieldList<ChestInteractClip>& fields);
    Units::InteractClip ToClip() const { return Units::InteractClip{variant, clip}; }
};

// A placed chest as the scene authors it.
struct Chest final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Chest>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return dataModel; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<ChestDataModel> dataModel;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    // Parent of the price balloon, read only while part of the price is still owed.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> receivePriceTarget;
    // Radius around the chest for the second spawn origin of its reward; the first origin has
    // radius 0.
    float dropRadius = 1;
    ChestAnimationSettings animationSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> idleVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> openVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    // False hides interactZone when the chest is built; true leaves the zone as the scene set it
    // and does not switch it on.
    bool showInteractZone = false;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> interactZone;
    // With a valid clip a touch only starts the player's interaction, and the chest opens after
    // it; without one the touch itself opens the chest.
    ChestInteractClip interactClip;
};

// Scene side of Chest ({"type": "ChestProvider", "fields": {"dataModel": "CHS_CAMP", ...}}); a
// transform left unset is the provider's own.
class ChestProvider final : public Kestrel::Ecs::ComponentProvider<Chest> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

void RegisterChestComponents();

}  // namespace Cobbleton::Content
