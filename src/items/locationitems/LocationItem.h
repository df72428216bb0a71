#pragma once

#include <memory>

#include "app/models/ModelLink.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "items/pickups/PickupAnimation.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/worldobjects/WorldObjectDataModel.h"

namespace Cobbleton::Items {

// A kind of item placed in a stage by the designer ("LIT_..."): the item and how many of it.
class LocationItemModel final : public Stages::WorldObjectDataModel {
public:
    // "item": {"itemData": an item model id, "count"}.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    CountedItem Item() const { return CountedItem{itemData.Get(), count}; }

    App::ModelLink<ItemDataModel> itemData;
    int count = 0;
};

// A placed location item as the scene authors it.
struct LocationItem final : Stages::IDataComponent, Stages::IPhysicalComponent {
    // "model", "skin", "bounds", "idleAnimation", "gameObject".
    static void DeclareFields(Kestrel::Engine::FieldList<LocationItem>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return bounds; }

    std::shared_ptr<LocationItemModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> skin;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> bounds;
    Kestrel::Engine::Ref<PickupAnimation> idleAnimation;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
};

// The template every location item of a model shares: its loaded item and count.
struct LocationItemTemplate {
    CountedEntityItem item;
};

// A lying location item.
struct LocationItemComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
};

// Scene side of LocationItem; an unset gameObject is the provider's own. The idle spin runs while
// the object is enabled.
class LocationItemProvider final : public Kestrel::Ecs::ComponentProvider<LocationItem> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Cobbleton::Items
