/*
 * Ties scene field names to the members of FlyToSettings and Inhabitant, and puts the authored
 * Inhabitant on an entity. The strings in the two DeclareFields bodies are the keys that scene
 * data is matched by, so changing one cuts off the data written under the old key.
 * InhabitantProvider takes a copy of its authored data, completes the object reference if needed,
 * and stores the copy in the world's Inhabitant stash.
 */
#include "units/inhabitants/Inhabitant.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Units {

void FlyToSettings::DeclareFields(Kestrel::Engine::FieldList<FlyToSettings>& fields) {
    fields.Add("flyTo", &FlyToSettings::flyTo)
        .Add("targetAnimator", &FlyToSettings::targetAnimator)
        .Add("flightAnimationComponent", &FlyToSettings::flightAnimationComponent)
        .Add("removeTime01", &FlyToSettings::removeTime01)
        .Add("playAnimationTime01", &FlyToSettings::playAnimationTime01);
}

void Inhabitant::DeclareFields(Kestrel::Engine::FieldList<Inhabitant>& fields) {
    fields.Add("model", &Inhabitant::model)
        .Add("inhabitantCanvas", &Inhabitant::inhabitantCanvas)
        .Add("canvasPoint", &Inhabitant::canvasPoint)
        .Add("zoomOutOffset", &Inhabitant::zoomOutOffset)
        .Add("animator", &Inhabitant::animator)
        .Add("liftAnimationDuration", &Inhabitant::liftAnimationDuration)
        .Add("liftAnimationDelay", &Inhabitant::liftAnimationDelay)
        .Add("liftHeight", &Inhabitant::liftHeight)
        .Add("collisionTarget", &Inhabitant::collisionTarget)
        .Add("hint", &Inhabitant::hint)
        .Add("skinRoot", &Inhabitant::skinRoot)
        .Add("activationZoneVisual", &Inhabitant::activationZoneVisual)
        .Add("backpack", &Inhabitant::backpack)
        .Add("flyToSettings", &Inhabitant::flyToSettings)
        .Add("physics", &Inhabitant::physics)
        .Add("navmeshCut", &Inhabitant::navmeshCut)
        .Add("activeUnmet", &Inhabitant::activeUnmet)
        .Add("activeMet", &Inhabitant::activeMet)
        .Add("gameObject", &Inhabitant::gameObject);
}

// Resolves the reference anew on each call and gives null when gameObject does not resolve, so a
// caller has to allow for an inhabitant without a transform.
Kestrel::Engine::Ref<Kestrel::Engine::Transform> Inhabitant::Transform() const {
    Kestrel::Engine::GameObject* object = gameObject.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void InhabitantProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    Inhabitant inhabitant = GetData();
    // Has to happen before the move into the stash, because Transform() has nothing but gameObject
    // to go by. It changes the local copy only, so the provider's authored data keeps its unset
    // field.
    if (!inhabitant.gameObject) {
        inhabitant.gameObject = &GetGameObject();
    }
    world.GetStash<Inhabitant>().Set(entity, std::move(inhabitant));
}

}  // namespace Cobbleton::Units
