#pragma once

#include <memory>
#include <vector>

#include "app/models/ModelLink.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/exchange/ExchangeRecipe.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/records/WorldObjectState.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Buildings {

// {"item": "<item model id>", "count": n}.
struct ExchangeItemData {
    App::ModelLink<Items::ItemDataModel> item;
    int count = 0;

    void ReadJson(const Kestrel::Json::Reader& reader);
    Items::CountedItem ToCountedItem() const { return Items::CountedItem{item.Get(), count}; }
};

// One trade ("EXR_..."): the recipe's id is the model's.
class ExchangeRecipeData final : public App::BaseDataModel {
public:
    // "priceData", "resultData".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    ExchangeItemData priceData;
    ExchangeItemData resultData;
};

// A kind of exchange building ("EXB_..."): its recipes in display order.
class ExchangeBuildingDataModel final : public Stages::WorldObjectDataModel {
public:
    // "recipes": recipe model ids.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<App::ModelLink<ExchangeRecipeData>> recipes;
};

// A placed exchange building as the scene authors it.
struct ExchangeBuilding final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<ExchangeBuilding>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return dataModel; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return collider; }

    std::shared_ptr<ExchangeBuildingDataModel> dataModel;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> popup;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> collider;
};

// Scene side: {"type": "ExchangeBuildingProvider", "fields": {"dataModel": "EXB_MARKET", "popup": ...,
// "collider": ...}}; a transform left unset is the provider's own.
class ExchangeBuildingProvider final : public Kestrel::Ecs::ComponentProvider<ExchangeBuilding> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every building of one data model shares.
struct ExchangeBuildingTemplate {
    std::vector<ExchangeRecipe> recipes;
};

// On the building: its exchange window is open or queued.
struct ExchangeViewComponent {
    bool isWindowOpened = false;
};

// On the building until its popup has been shown (at the first frame it is active).
struct ActivateExchangeBuildingPopup {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> popup;
};

// On a request entity of its own: apply each recipe that many times for the player.
struct ExchangeBuyRequest {
    std::string exchangeBuildingId;
    CountedRecipes countedRecipes;
    Kestrel::Ecs::Entity player;
};

// One-frame (cleanup) on the player: an exchange request was served this frame.
struct ExchangeCompleteFrame {};

// Spawns the placed exchange buildings: every recipe of the model loads at once (price, then
// result); each building starts inactive with its popup hidden. They keep no record: one found
// under a building's unique id, of whatever kind, is ignored.
class ExchangeBuildingSpawnSystem final
    : public Stages::SpawnSystem<ExchangeBuilding, ExchangeBuildingTemplate, ExchangeBuildingComponent,
                                 World::WorldObjectState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
    explicit ExchangeBuildingSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader);

protected:
    Kestrel::Task<ExchangeBuildingTemplate> CreateTemplate(ExchangeBuilding data,
                                                           Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const ExchangeBuilding& data, const ExchangeBuildingTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const ExchangeBuilding& data, const ExchangeBuildingTemplate& objectTemplate,
                                const World::WorldObjectState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    Kestrel::Task<ExchangeRecipe> CreateRecipe(std::shared_ptr<ExchangeRecipeData> data,
                                               Kestrel::CancellationToken token);

    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
};

void RegisterExchangeBuildingComponents();
void RegisterExchangeDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
