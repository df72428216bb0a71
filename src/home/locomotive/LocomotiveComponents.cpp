/*
 * Binds the locomotive's scene fields to its component and puts that component on an entity.
 */
#include "home/locomotive/LocomotiveComponents.h"

#include "core/assets/DataAssetFields.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "stages/train/TrainDataModels.h"

namespace Cobbleton::Home {

void Locomotive::DeclareFields(Kestrel::Engine::FieldList<Locomotive>& fields) {
    // These strings are the keys used in scene data, so renaming one requires changing the scenes
    // too.
    fields.Add("model", &Locomotive::model)
        .Add("carriageLineContainer", &Locomotive::carriageLineContainer)
        .Add("transform", &Locomotive::transform)
        .Add("physics", &Locomotive::physics);
}

std::shared_ptr<App::BaseDataModel> Locomotive::Model() const { return model; }

void LocomotiveProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Works on a copy, so the fallback transform is not written back to the provider's data.
    Locomotive locomotive = GetData();
    if (!locomotive.transform) {
        locomotive.transform = &GetTransform();
    }
    world.GetStash<Locomotive>().Set(entity, std::move(locomotive));
}

}  // namespace Cobbleton::Home
