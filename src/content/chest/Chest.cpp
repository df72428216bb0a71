/*
 * Carries chest settings from scene data into the entity world. The DeclareFields functions tie
 * each key string to a member, so the strings are the names scene data must use, whatever the
 * members are called. Once a provider's fields are filled, AddComponentTo stores a finished Chest
 * on its entity, for the spawn code to read as its source.
 */
#include "content/chest/Chest.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Content {

void ChestAnimationSettings::DeclareFields(Kestrel::Engine::FieldList<ChestAnimationSettings>& fields) {
    fields.Add("dropDelay", &ChestAnimationSettings::dropDelay)
        .Add("shouldRemove", &ChestAnimationSettings::shouldRemove)
        .Add("destroyDelay", &ChestAnimationSettings::destroyDelay);
}

void ChestInteractClip::DeclareFields(Kestrel::Engine::FieldList<ChestInteractClip>& fields) {
    fields.Add("variant", &ChestInteractClip::variant).Add("clip", &ChestInteractClip::clip);
}

void Chest::DeclareFields(Kestrel::Engine::FieldList<Chest>& fields) {
    fields.Add("dataModel", &Chest::dataModel)
        .Add("animator", &Chest::animator)
        .Add("balloonParent", &Chest::balloonParent)
        .Add("transform", &Chest::transform)
        .Add("receivePriceTarget", &Chest::receivePriceTarget)
        .Add("dropRadius", &Chest::dropRadius)
        .Add("animationSettings", &Chest::animationSettings)
        .Add("idleVfx", &Chest::idleVfx)
        .Add("openVfx", &Chest::openVfx)
        .Add("physics", &Chest::physics)
        .Add("showInteractZone", &Chest::showInteractZone)
        .Add("interactZone", &Chest::interactZone)
        .Add("interactClip", &Chest::interactClip);
}

void ChestProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Works on a local Chest, so the fallback below changes what this entity gets and leaves the
    // provider's data as it was.
    Chest chest = GetData();
    // Must come before the Set: the runtime chest takes its position from this transform, and its
    // object is destroyed through it at the end.
    if (!chest.transform) {
        chest.transform = &GetTransform();
    }
    world.GetStash<Chest>().Set(entity, std::move(chest));
}

void RegisterChestComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<ChestProvider>("ChestProvider");
}

}  // namespace Cobbleton::Content
