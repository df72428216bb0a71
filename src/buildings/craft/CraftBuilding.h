#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/records/CraftBuildingState.h"
#include "items/inventory/InventorySettings.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/common/ProcessorComponent.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
class IConditionData;
class IConditionSpecification;
}  // namespace Cobbleton::Ecs::Conditions
namespace Cobbleton::Items {
class InventoryModel;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Buildings {

class UpgradeBuildingLocalizationSettings;

// {"duration", "inputLimits": [per recipe input], "outputLimit", "price": {"itemData", "count"}}.
struct CraftBuildingLevelDataModel {
    int level = 0;
    float duration = 0;
    std::vector<int> inputLimits;
    int outputLimit = 0;
    Items::CountedItemData price;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A building that turns a fixed recipe into one product ("CB_..." models): "inputData" and
// "outputData" ({"itemData", "count"}), "levels", "activationConditions" (none: never locked).
// Level numbers are rewritten to position + 1.
class CraftBuildingDataModel final : public Stages::WorldObjectDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Items::CountedItemData> inputData;
    Items::CountedItemData outputData;
    std::vector<CraftBuildingLevelDataModel> levels;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> activationConditions;
};

// The placed building: {"type": "CraftBuildingProvider", "fields": {"dataModel", "balloonParent",
// "storageInput": [zone entities by recipe position], "storageOutput", "timeData", "physics"}}; the
// transform left unset is the provider's own.
struct CraftBuilding final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<CraftBuilding>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return dataModel; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<CraftBuildingDataModel> dataModel;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
    std::vector<Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider>> storageInput;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> storageOutput;
    Ecs::Common::ProcessorComponent::TimeData timeData;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
};

class CraftBuildingProvider final : public Kestrel::Ecs::ComponentProvider<CraftBuilding> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

struct CraftBuildingTemplate {
    std::vector<Items::CountedEntityItem> input;
    Items::CountedEntityItem output;
    std::shared_ptr<const std::vector<CraftBuildingLevel>> levels;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> activationConditions;
};

// A zone's entity and its scene object's transform (shown and hidden with the building's state).
struct CraftZoneRef {
    Kestrel::Ecs::Entity entity;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
};

// Builds a craft building's components from its scene data, template and saved record (none for a
// fresh one). Saved values out of range are brought into range and logged with the unique id: a
// level outside the levels, a negative count (read as 0), an input key outside the recipe
// (ignored); a stock above a limit is kept.
class CraftBuildingFactory {
public:
    static void Create(Kestrel::Ecs::World& world, const CraftBuilding& data, const CraftBuildingTemplate& objectTemplate,
                       const CraftBuildingState* state, const UpgradeBuildingLocalizationSettings& settings,
                       const Ecs::Conditions::ConditionsFactory* conditionsFactory, Kestrel::Ecs::Entity entity,
                       const std::vector<CraftZoneRef>& inputZones, const CraftZoneRef& outputZone);
    // The offer of the level after the current one; none at the last level or when that level has
    // no price item.
    static bool SetOffer(Kestrel::Ecs::World& world, const CraftBuildingComponent& building,
                         const UpgradeBuildingLocalizationSettings& settings, Kestrel::Ecs::Entity entity);
};

class CraftBuildingSpawnSystem final
    : public Stages::SpawnSystem<CraftBuilding, CraftBuildingTemplate, CraftBuildingComponent, CraftBuildingState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>,
                                             Kestrel::Di::Optional<UpgradeBuildingLocalizationSettings>,
                                             std::shared_ptr<Ecs::Conditions::ConditionsFactory>>;
    CraftBuildingSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                             std::shared_ptr<UpgradeBuildingLocalizationSettings> settings,
                             std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory);

    void Dispose() override;

protected:
    Kestrel::Task<CraftBuildingTemplate> CreateTemplate(CraftBuilding data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const CraftBuilding& data, const CraftBuildingTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const CraftBuilding& data, const CraftBuildingTemplate& objectTemplate,
                                const CraftBuildingState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void Spawn(const CraftBuilding& data, const CraftBuildingTemplate& objectTemplate, const CraftBuildingState* state,
               Kestrel::Ecs::Entity entity);

    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings;
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
};

// Performs a flagged upgrade when the player holds the full price; otherwise the level stays and
// the refusal is logged.
class CraftBuildingUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<UpgradeBuildingLocalizationSettings>>;
    CraftBuildingUpgradeSystem(std::shared_ptr<Items::InventoryModel> inventory,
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

// The production cycle, once the world is ready: a cycle starts when the output zone has room and
// every input zone holds its recipe count, and consumes the inputs when it finishes.
class CraftBuildingProduceSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    CraftBuildingProduceSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                               std::shared_ptr<App::ILogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void StopLogged(Kestrel::Ecs::Entity entity, CraftBuildingComponent& building, std::string_view reason);

    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    std::shared_ptr<App::ILogger> logger;
    Kestrel::Ecs::Filter* buildings = nullptr;
    Kestrel::Ecs::Filter* ready = nullptr;
};

// Shows an unlocked building's zones (those of its recipe) and popup.
class CraftBuildingUnlockSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* unlocked = nullptr;
};

// Late: a dirty building's "craftBuilding" record with its handler's state.
class CraftBuildingSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<CraftBuildingState> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void UpdateState(Kestrel::Ecs::Entity owner, CraftBuildingState& state) override;
    std::shared_ptr<CraftBuildingState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                                    const std::string& uniqueId) override;
};

void RegisterCraftBuildingComponents();
void RegisterCraftBuildingDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
