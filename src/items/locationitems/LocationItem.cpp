/*
 * Reads a location item's model from JSON and brings the scene-authored item into the ECS world.
 * The provider copies its data onto the entity, and its enable and disable hooks start and stop
 * the idle animation.
 */
#include "items/locationitems/LocationItem.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

namespace {

// Mirrors the nested "item" object, so that its two values can be read in one step and then copied
// flat into the model.
struct CountedItemJson {
    App::ModelLink<ItemDataModel> itemData;
    int count = 0;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("itemData", itemData);
        reader("count", count);
    }
};

}  // namespace

void LocationItemModel::ReadJson(const Kestrel::Json::Reader& reader) {
    CountedItemJson item;
    reader("item", item);
    itemData = item.itemData;
    count = item.count;
}

void LocationItem::DeclareFields(Kestrel::Engine::FieldList<LocationItem>& fields) {
    // These strings are the names under which scene data refers to the fields; renaming one breaks
    // the link to data already authored.
    fields.Add("model", &LocationItem::model)
        .Add("skin", &LocationItem::skin)
        .Add("bounds", &LocationItem::bounds)
        .Add("idleAnimation", &LocationItem::idleAnimation)
        .Add("gameObject", &LocationItem::gameObject);
}

Kestrel::Engine::Ref<Kestrel::Engine::Transform> LocationItem::Transform() const {
    Kestrel::Engine::GameObject* object = gameObject.Get();
    // The reference is empty when the game object is unset or gone, so callers have to test it.
    return Kestrel::Engine::Ref<Kestrel::Engine::Transform>(object != nullptr ? &object->GetTransform() : nullptr);
}

void LocationItemProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Works on a copy, so filling in the provider's own object below leaves the authored data as
    // it was.
    LocationItem item = GetData();
    if (!item.gameObject) {
        item.gameObject = &GetGameObject();
    }
    world.GetStash<LocationItem>().Set(entity, std::move(item));
}

void LocationItemProvider::OnEnable() {
    // The animation is optional; an item without one simply lies still.
    if (PickupAnimation* animation = GetData().idleAnimation.Get()) {
        animation->PlayIdleAnimation();
    }
}

void LocationItemProvider::OnDisable() {
    if (PickupAnimation* animation = GetData().idleAnimation.Get()) {
        animation->StopAnimation();
    }
}

}  // namespace Cobbleton::Items
