#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "buildings/records/ResourceGetterState.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "items/inventory/InventorySettings.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/common/ProcessorComponent.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Kestrel::Engine {
class Image;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Items {
class InventoryModel;
class ResourceDynamicPickupAnimator;
}  // namespace Cobbleton::Items
namespace Cobbleton::Stages {
class CountedItemLoader;
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages
namespace Cobbleton::Ui {
class TimedProgressBar;
struct LimitedCounter;
}  // namespace Cobbleton::Ui
namespace Cobbleton::Utils {
class TimedAnimatorView;
}

namespace Cobbleton::Buildings {

class UpgradeBuildingLocalizationSettings;
struct UpgradeComponent;

// One level of a getter: seconds per unit, the output zone's capacity, the price of reaching it.
struct ResourceGetterLevelData {
    int level = 0;
    float duration = 0;
    int limit = 0;
    Items::CountedItemData price;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A building that makes one resource out of nothing into its output zone ("RG_..." models):
// "resourceData" (item model id), "levels" [{"duration", "limit", "price": {"itemData", "count"}}].
// Level numbers are rewritten to position + 1.
class ResourceGetterDataModel final : public Stages::WorldObjectDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<Items::ItemDataModel> resourceData;
    std::vector<ResourceGetterLevelData> levels;
};

// The placed getter: {"type": "ResourceGetterBuildingProvider", "fields": {"dataModel", "storageOutput",
// "timeData", "physics"}}; the transform left unset is the provider's own.
struct ResourceGetter final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceGetter>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return dataModel; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    std::shared_ptr<ResourceGetterDataModel> dataModel;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> storageOutput;
    Ecs::Common::ProcessorComponent::TimeData timeData;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
};

class ResourceGetterBuildingProvider final : public Kestrel::Ecs::ComponentProvider<ResourceGetter> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What the player sees of a getter: its stock against its capacity, the product's icon, the
// progress of a cycle and the flights of collected units.
struct ResourceGetterView {
    Kestrel::Engine::Ref<Kestrel::Engine::Text> limitedCounter;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
    Kestrel::Engine::Ref<Utils::TimedAnimatorView> animatorView;
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> pickupAnimator;
    // Last shown, so that an unchanged counter writes nothing.
    int shownCount = -1;
    int shownLimit = -1;

    // "limitedCounter" (a text), "icon", "progressBar", "animatorView", "pickupAnimator".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceGetterView>& fields);
};

class ResourceGetterViewProvider final : public Kestrel::Ecs::ComponentProvider<ResourceGetterView> {};

struct ResourceGetterLevel {
    int level = 0;
    float duration = 0;
    int limit = 0;
    // Null entity: no price item.
    Items::CountedEntityItem price;
};

struct ResourceGetterTemplate {
    Kestrel::Ecs::Entity producedResource;
    std::shared_ptr<const std::vector<ResourceGetterLevel>> levels;
};

struct ResourceGetterComponent {
    std::string producedResourceId;
    Kestrel::Ecs::Entity outputZoneEntity;
    std::shared_ptr<const std::vector<ResourceGetterLevel>> levels;
    int currentLevelIndex = 0;
    std::string id;

    const ResourceGetterLevel& CurrentLevel() const { return (*levels)[static_cast<std::size_t>(currentLevelIndex)]; }
};

// World event: a cycle of the getter started.
struct ResourceGetterProduceStartEvent {
    Kestrel::Ecs::Entity entity;
};

// Builds a getter's components from its scene data, template and saved record (none for a fresh
// one). A saved level outside the levels is brought into range and a negative stock reads as 0,
// each logged with the unique id; a stock above the capacity is kept.
class ResourceGetterFactory {
public:
    static void Create(Kestrel::Ecs::World& world, const ResourceGetter& data, const ResourceGetterTemplate& objectTemplate,
                       const ResourceGetterState* state, const UpgradeBuildingLocalizationSettings& settings,
                       Kestrel::Ecs::Entity entity);
    // The same with the output zone's entity given (the scene data's provider otherwise).
    static void Create(Kestrel::Ecs::World& world, const ResourceGetter& data, const ResourceGetterTemplate& objectTemplate,
                       const ResourceGetterState* state, const UpgradeBuildingLocalizationSettings& settings,
                       Kestrel::Ecs::Entity entity, Kestrel::Ecs::Entity outputZone);
    // The offer of the level after `index`; none at the last level or when that level has no price item.
    static bool SetOffer(Kestrel::Ecs::World& world, const ResourceGetterComponent& getter,
                         const UpgradeBuildingLocalizationSettings& settings, Kestrel::Ecs::Entity entity);
};

class ResourceGetterSpawnSystem final
    : public Stages::SpawnSystem<ResourceGetter, ResourceGetterTemplate, ResourceGetterComponent, ResourceGetterState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>,
                                             Kestrel::Di::Optional<UpgradeBuildingLocalizationSettings>>;
    ResourceGetterSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                              std::shared_ptr<UpgradeBuildingLocalizationSettings> settings);

protected:
    Kestrel::Task<ResourceGetterTemplate> CreateTemplate(ResourceGetter data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const ResourceGetter& data, const ResourceGetterTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const ResourceGetter& data, const ResourceGetterTemplate& objectTemplate,
                                const ResourceGetterState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings;
};

// Performs a flagged upgrade when the player holds the full price; otherwise the level stays and
// the refusal is logged.
class ResourceGetterUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<UpgradeBuildingLocalizationSettings>>;
    ResourceGetterUpgradeSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                std::shared_ptr<UpgradeBuildingLocalizationSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings;
    Kestrel::Ecs::Filter* flagged = nullptr;
};

// The counter, the collected units' flights and the cycle's progress bar.
class ResourceGetterViewSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>>;
    explicit ResourceGetterViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld = nullptr);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void OnProduceStarted(std::span<const ResourceGetterProduceStartEvent> events);

    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Kestrel::IDisposable> subscription;
    Kestrel::Ecs::Filter* getters = nullptr;
    Kestrel::Ecs::Filter* outputs = nullptr;
};

// One unit per cycle into the output zone while it has room.
class ResourceGetterProduceSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* getters = nullptr;
};

// Late: a dirty getter's "resourceGetter" record.
class ResourceGetterSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    ResourceGetterSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                      std::shared_ptr<Stages::CurrentStageProvider> stageProvider);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

void RegisterResourceGetterComponents();
void RegisterResourceGetterDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
