#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseSettings.h"
#include "app/models/ModelLink.h"
#include "audio/feedback/UnitFeedback.h"
#include "items/components/CountedItems.h"
#include "items/carry/CarryItemComponents.h"
#include "items/components/ItemDataModels.h"
#include "items/loaders/IItemLoaderDelegate.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/AssetReference.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Kestrel::Engine {
class Button;
}

namespace Cobbleton::Items {

class CarryItemProvider;

// The item a carried object is while carried ("CIT_..."): an unlimited resource no counter shows
// and that never expires, whatever its file says. "assetRefPrefab" is the object's template.
class CarryItemResourceDataModel final : public ResourceDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference assetRefPrefab;
};

// A kind of carried object ("CIT_..."): its item and whether it is carried in the hands.
class CarryItemDataModel final : public Stages::WorldObjectDataModel {
public:
    // "itemModel" (an item model id), "isInHands".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<CarryItemResourceDataModel> itemModel;
    bool isInHands = true;
};

// A carried object as the scene authors it.
struct CarryItem final : Stages::IDataComponent, Stages::IPhysicalComponent {
    // "model", "gameObject", "visual", "bounds", "audioFeedback".
    static void DeclareFields(Kestrel::Engine::FieldList<CarryItem>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return bounds; }

    std::shared_ptr<CarryItemDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visual;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> bounds;
    Audio::AudioFeedback audioFeedback;
};

// Scene side of CarryItem; an unset gameObject is the provider's own.
class CarryItemProvider final : public Kestrel::Ecs::ComponentProvider<CarryItem> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every carried object of a model shares: its item (count 1) and how it is carried.
struct CarryItemTemplate {
    CountedEntityItem item;
    bool isInHands = true;
};

// On the item template of a carried object's item: the object's template and its key.
struct CarryItemPickupTemplate {
    std::string assetRef;
    std::shared_ptr<CarryItemProvider> prefab;
};

// How a carried object dropped as loot falls ("Game/Settings/CarryItemSettings").
class CarryItemSettings final : public App::BaseSettings {
public:
    // "animationDropBehaviour": {"duration", "splineAngleDispersion"}, "dropRadius".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Utils::AnimationFollowComponent animationDropBehaviour;
    float dropRadius = 2;
};

// Loads the object template of a carried object's item.
class CarryItemLoaderDelegate final : public IItemLoaderDelegate {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
    explicit CarryItemLoaderDelegate(std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

    bool CanHandle(const ItemDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                 Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

// The HUD's carry panel as the scene authors it.
struct CarryItemPanel {
    Kestrel::Engine::Ref<Kestrel::Engine::Button> dropButton;

    // "dropButton".
    static void DeclareFields(Kestrel::Engine::FieldList<CarryItemPanel>& fields);
};

// The panel once set up: its button shows while the player carries.
struct CarryItemView {
    Kestrel::Engine::Ref<Kestrel::Engine::Button> dropButton;
};

class CarryItemPanelProvider final : public Kestrel::Ecs::ComponentProvider<CarryItemPanel> {};

}  // namespace Cobbleton::Items
