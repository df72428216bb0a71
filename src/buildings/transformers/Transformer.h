#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/records/TransformerBuildingState.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "units/interaction/InteractionComponents.h"
#include "world/handlers/Handler.h"
#include "world/handlers/HandlerData.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"
#include "world/records/HandlerState.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Kestrel::Di {
class Instantiator;
}
namespace Kestrel::Engine {
class RectTransform;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::Buildings {

// One level entry of a transformer's data model; `level` is its position plus 1.
struct TransformerBuildingLevelDataModel {
    int level = 0;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// "Game/Buildings/TransformerBuilding" ("TB_..." models): "handlers" and "levels". The handler of
// each level ties it to its price through a level and an item price condition.
class TransformerBuildingDataModel final : public Stages::WorldObjectDataModel {
public:
    // Level numbers are rewritten to position + 1, as the editor's validation does.
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // Appends an empty handler "handler_<count + 1>".
    void AddHandler();

    std::vector<Ecs::Handlers::HandlerData> handlers;
    std::vector<TransformerBuildingLevelDataModel> levels;
};

// The root of a transformer's world canvas template.
class TransformerCanvas final : public Kestrel::Engine::Component {
public:
    // "progressBar".
    static void DeclareFields(Kestrel::Engine::FieldList<TransformerCanvas>& fields);
    Kestrel::Engine::RectTransform* Rectangle() const;

    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
};

// The scene's interaction clip field: {"variant", "clip"}.
struct TransformerInteractClip {
    int variant = 0;
    int clip = 0;

    static void DeclareFields(Kestrel::Engine::FieldList<TransformerInteractClip>& fields);
    Units::InteractClip ToClip() const { return Units::InteractClip{variant, clip}; }
};

// A placed transformer: {"type": "TransformerBuildingProvider", "fields": {"model", "upgradeLevelDurations",
// "transform", "physics", "inputZoneTrigger", "pickupAnimator", "balloonParent", "canvasPoint",
// "transformerCanvasPrefab", "inputTickBehaviour", "interactClip"}}; the transform left unset is the
// provider's own.
struct TransformerBuilding final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<TransformerBuilding>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<TransformerBuildingDataModel> model;
    // Seconds of the upgrade out of level n at [n - 1].
    std::vector<float> upgradeLevelDurations;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> inputZoneTrigger;
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> pickupAnimator;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> canvasPoint;
    Kestrel::Engine::Ref<TransformerCanvas> transformerCanvasPrefab;
    Ecs::Common::ProcessorComponent::TimeData inputTickBehaviour;
    TransformerInteractClip interactClip;
};

class TransformerBuildingProvider final : public Kestrel::Ecs::ComponentProvider<TransformerBuilding> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every transformer of one data model shares.
struct TransformerTemplate {
    std::vector<Ecs::Handlers::Handler> handlers;
    std::shared_ptr<const std::vector<TransformerBuildingLevel>> levels;
    // Null when no handler without a level condition names a price.
    std::shared_ptr<const std::vector<Items::CountedEntityItem>> anyLevelUpgradePrice;
};

// For each not yet performed handler with a level condition: (its position, the level index that
// condition requires).
struct LevelRequiredHandlersComponent {
    std::vector<std::pair<int, int>> handlers;
};

// One-frame (cleanup) on a transformer: an upgrade started (false) or its animation ended (true).
struct OnLevelUpgradedFrame {
    bool isAnimationDone = false;
};

// What a spawn reads of a saved record (none for a fresh transformer).
struct TransformerSpawnState {
    int level = 0;
    std::optional<Kestrel::OrderedDictionary<std::string, int>> input;
    std::vector<std::shared_ptr<World::HandlerState>> handlers;
};

// Builds templates and transformers; kept apart from the spawn system so that both can be driven
// without the stage's loading.
class TransformerFactory {
public:
    // The levels of a data model from its handlers' blueprints (see the level and price conditions),
    // and the fallback price. Fails (InvalidOperationException, naming the model) without levels.
    static TransformerTemplate BuildTemplate(const TransformerBuildingDataModel& model,
                                             const std::vector<float>& upgradeLevelDurations,
                                             std::vector<Ecs::Handlers::Handler> handlers);

    // True when a performed saved handler replaced the transformer (a transform-object action): the
    // entity is then marked for removal and nothing is built.
    static bool IsTransformed(const TransformerTemplate& objectTemplate, const TransformerBuildingState& state);
    // A transformer without a record: level 0, no input, one unperformed entry per handler.
    static TransformerSpawnState Fresh(const TransformerTemplate& objectTemplate);
    // The record brought into range: a level outside the list and input counts outside 0 and the
    // price's limit are corrected, each logged once with the unique id.
    static TransformerSpawnState ReadState(const TransformerTemplate& objectTemplate, const TransformerBuildingState& state);

    // The runtime transformer on `entity` (its WorldObjectComponent set). `zone`: the input zone's
    // entity; `canvas`: the instantiated world canvas, or null.
    static void Create(Kestrel::Ecs::World& world, const TransformerBuilding& data, const TransformerTemplate& objectTemplate,
                       const TransformerSpawnState& state, const Ecs::Conditions::ConditionsFactory& conditionsFactory,
                       Kestrel::Ecs::Entity entity, Kestrel::Ecs::Entity zone, TransformerCanvas* canvas);

    // Puts `price` on the zone: with the saved counts (null: every count from 0).
    static void SetUpInputZone(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity zone, const std::string& id,
                               const std::vector<Items::CountedEntityItem>& price,
                               const Ecs::Common::ProcessorComponent::TimeData& timeData,
                               const Kestrel::OrderedDictionary<std::string, int>* delivered);
    // Whether a price has an item that is not empty.
    static bool HasPrice(const std::vector<Items::CountedEntityItem>* price);
};

class TransformerSpawnSystem final
    : public Stages::SpawnSystem<TransformerBuilding, TransformerTemplate, TransformerComponent, TransformerBuildingState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<Ecs::Actions::ActionsFactory>,
                                             Kestrel::Di::Optional<Kestrel::Di::Instantiator>>;
    TransformerSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                           std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory,
                           std::shared_ptr<Kestrel::Di::Instantiator> instantiator);

protected:
    Kestrel::Task<TransformerTemplate> CreateTemplate(TransformerBuilding data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const TransformerBuilding& data, const TransformerTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const TransformerBuilding& data, const TransformerTemplate& objectTemplate,
                                const TransformerBuildingState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void CreateRuntime(const TransformerBuilding& data, const TransformerTemplate& objectTemplate,
                       const TransformerSpawnState& state, Kestrel::Ecs::Entity entity);
    TransformerCanvas* InstantiateCanvas(const TransformerBuilding& data);

    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
};

// Flies each unit delivered into an active transformer's zone into the building; the unit lands
// when its flight ends (never after the stage's token is cancelled).
class TransformerViewSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Ecs::ICobbleWorld>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    TransformerViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    Kestrel::CancellationToken stageToken;
    Kestrel::Ecs::Filter* frames = nullptr;
    Kestrel::Ecs::Filter* transformers = nullptr;
};

// Starts flagged upgrades (the level index rises at once) and announces each when its clip time
// has passed.
class TransformerUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    TransformerUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                             std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                             std::shared_ptr<App::ILogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Start(Kestrel::Ecs::Entity entity);
    void Finish(Kestrel::Ecs::Entity entity);

    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    std::shared_ptr<App::ILogger> logger;
    Kestrel::Ecs::Filter* flagged = nullptr;
    Kestrel::Ecs::Filter* running = nullptr;
    std::vector<Kestrel::Ecs::Entity> pending;
};

// In the frame an upgrade starts, moves IsActive from the left level's handler to the new one's.
class TransformerHandlerActivationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* upgraded = nullptr;
};

// Late: a dirty transformer's "transformerBuilding" record.
class TransformerBuildingSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<TransformerBuildingState> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void UpdateState(Kestrel::Ecs::Entity owner, TransformerBuildingState& state) override;
    std::shared_ptr<TransformerBuildingState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                                          const std::string& uniqueId) override;
};

// The provider and the canvas, for scene files.
void RegisterTransformerComponents();
// The data model, for data assets.
void RegisterTransformerDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
