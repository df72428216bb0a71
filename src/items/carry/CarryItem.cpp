/*
 * Reads the models and settings of carried objects from JSON, puts scene-authored objects onto
 * entities and loads the prefab behind a carried item. The loader delegate stores the prefab and
 * its key on the item's template entity as CarryItemPickupTemplate, which the loot system later
 * turns into a request for a new object.
 */
#include "items/carry/CarryItem.h"

#include <fmt/format.h>

#include "core/assets/DataAssetFields.h"
#include "core/assets/IAssetLoader.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

namespace {

// Holds the values while they are read, so animationDropBehaviour keeps what it had when no record
// was read.
struct FlightRecord {
    float duration = 0;
    float splineAngleDispersion = 0;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("duration", duration);
        reader("splineAngleDispersion", splineAngleDispersion);
    }
};

}  // namespace

void CarryItemResourceDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ResourceDataModel::ReadJson(reader);
    std::optional<std::string> key;
    reader("assetRefPrefab", key);
    if (key) {
        assetRefPrefab.key = *key;
    }
    // These assignments have to follow the base ReadJson; placed before it, values from the file
    // could overwrite them.
    hasLifetime = false;
    isUnlimited = true;
    shouldHideOnUI = true;
}

void CarryItemDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("itemModel", itemModel);
    reader("isInHands", isInHands);
}

void CarryItem::DeclareFields(Kestrel::Engine::FieldList<CarryItem>& fields) {
    fields.Add("model", &CarryItem::model)
        .Add("gameObject", &CarryItem::gameObject)
        .Add("visual", &CarryItem::visual)
        .Add("bounds", &CarryItem::bounds)
        .Add("audioFeedback", &CarryItem::audioFeedback);
}

// Gives an empty reference when gameObject is unset, so callers have to check the result before
// using it.
Kestrel::Engine::Ref<Kestrel::Engine::Transform> CarryItem::Transform() const {
    Kestrel::Engine::GameObject* object = gameObject.Get();
    return Kestrel::Engine::Ref<Kestrel::Engine::Transform>(object != nullptr ? &object->GetTransform() : nullptr);
}

void CarryItemProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // The gap is filled in a local copy, so the provider's own data keeps its unset gameObject.
    CarryItem item = GetData();
    if (!item.gameObject) {
        item.gameObject = &GetGameObject();
    }
    world.GetStash<CarryItem>().Set(entity, std::move(item));
}

void CarryItemSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    std::optional<FlightRecord> flight;
    reader("animationDropBehaviour", flight);
    if (flight) {
        animationDropBehaviour.duration = flight->duration;
        animationDropBehaviour.splineAngleDispersion = flight->splineAngleDispersion;
    }
    reader("dropRadius", dropRadius);
}

CarryItemLoaderDelegate::CarryItemLoaderDelegate(std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
    : assetLoader(std::move(assetLoader)) {}

// LoadTemplate relies on this test: its cast to a reference throws std::bad_cast for a model of
// another type.
bool CarryItemLoaderDelegate::CanHandle(const ItemDataModel& model) const {
    return dynamic_cast<const CarryItemResourceDataModel*>(&model) != nullptr;
}

Kestrel::Task<> CarryItemLoaderDelegate::LoadTemplate(Kestrel::Ecs::Entity entity,
                                                      std::shared_ptr<const ItemDataModel> model,
                                                      Kestrel::CancellationToken token) {
    // The reference points into the model, which the coroutine's own shared_ptr parameter keeps
    // alive across the await.
    const auto& carried = dynamic_cast<const CarryItemResourceDataModel&>(*model);
    const std::string key = carried.assetRefPrefab.RuntimeKey();
    auto load = assetLoader->LoadAsync<CarryItemProvider>(key, token);
    std::shared_ptr<CarryItemProvider> prefab = co_await load;
    if (!prefab) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Carried item {}: the template \"{}\" has no CarryItemProvider", model->Id(), key));
    }
    // The entity may have died while the prefab was loading. The result is then dropped without an
    // error.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<ResourceTemplate>().Set(entity, ResourceTemplate{true, true});
        world->GetStash<CarryItemPickupTemplate>().Set(entity, CarryItemPickupTemplate{key, std::move(prefab)});
    }
}

void CarryItemPanel::DeclareFields(Kestrel::Engine::FieldList<CarryItemPanel>& fields) {
    fields.Add("dropButton", &CarryItemPanel::dropButton);
}

}  // namespace Cobbleton::Items
