#pragma once

#include <memory>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "content/choice/ChoiceObjectComponents.h"
#include "content/records/ChoiceObjectState.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/actions/IAction.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}

namespace Cobbleton::Content {

using ChoiceActions = std::vector<std::shared_ptr<Ecs::Actions::IAction>>;

// A question with two answers ("CHO_..."), each with the actions it runs.
class ChoiceObjectDataModel final : public Stages::WorldObjectDataModel {
public:
    // "title", "answer1", "answer2" ({"table", "entry"}), "actions1", "actions2" (action data).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString answer1;
    Kestrel::Engine::LocalizedString answer2;
    std::vector<std::shared_ptr<Ecs::Actions::IActionData>> actions1;
    std::vector<std::shared_ptr<Ecs::Actions::IActionData>> actions2;
};

// A placed choice object as the scene authors it.
struct ChoiceObject final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<ChoiceObject>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override {
        return gameObject ? &gameObject->GetTransform() : nullptr;
    }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<ChoiceObjectDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    // Optional.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> interactZoneVisual;
};

// Scene side: {"type": "ChoiceObjectProvider", "fields": {"model": "CHO_STRANGER", "physics": ...}}; a
// game object left unset is the provider's own.
class ChoiceObjectProvider final : public Kestrel::Ecs::ComponentProvider<ChoiceObject> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every object of one model shares, its built actions among them.
struct ChoiceObjectTemplate {
    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString answer1;
    Kestrel::Engine::LocalizedString answer2;
    std::shared_ptr<const ChoiceActions> actions1;
    std::shared_ptr<const ChoiceActions> actions2;
};

// Builds a choice object's components from its scene data, its template and its record (none
// while it is unanswered): an answered object is destroyed when its answer removed it, and comes
// back inert otherwise (collider off, zone visual hidden, not touchable).
struct ChoiceObjectFactory {
    static void Create(Kestrel::Ecs::World& world, const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                       const ChoiceObjectState* state, Kestrel::Ecs::Entity entity);
};

class ChoiceObjectSpawnSystem final
    : public Stages::SpawnSystem<ChoiceObject, ChoiceObjectTemplate, Buildings::ChoiceObjectComponent,
                                 ChoiceObjectState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Actions::ActionsFactory>>;
    explicit ChoiceObjectSpawnSystem(std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory);

protected:
    Kestrel::Task<ChoiceObjectTemplate> CreateTemplate(ChoiceObject data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                                const ChoiceObjectState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
};

// Update: the player standing in a choice object opens its window when no choice window is open
// (one request per update); leaving it closes the window it opened; a battle start closes them all
// and skips the rest.
class ChoiceObjectTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr const char* WindowName = "ChoiceObjectWindow";

    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    ChoiceObjectTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                            std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    // True when it asked for the window.
    bool TryOpenWindow(Kestrel::Ecs::Entity choiceObject);
    void TryCloseWindow(Kestrel::Ecs::Entity choiceObject);

    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* battleStart = nullptr;
    Kestrel::Ecs::Filter* detectors = nullptr;
    Kestrel::Ecs::Filter* choiceObjects = nullptr;
    Kestrel::Ecs::Filter* openWindows = nullptr;
};

// Update: runs the picked answer's actions on the object, hides its zone, marks it done for one
// frame, makes it untouchable and saves it. An answer other than 1 or 2 throws.
class ChoiceObjectActionSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Late: the record of every dirty choice object, updated in place when the stage holds one.
class ChoiceObjectSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    ChoiceObjectSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                    std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

// "RemoveObjectActionData": removes the object the action runs on.
class RemoveObjectActionData final : public Ecs::Actions::IActionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

class RemoveObjectAction final : public Ecs::Actions::IAction {
public:
    // Marks the entity for removal (DestroyEntityFlag).
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

void RegisterChoiceObjectComponents();
void RegisterChoiceObjectDataAssets(Kestrel::DataAssetRegistry& registry);
// The remove-object action and the "choiceDone" condition, for handlers' editor data.
void RegisterChoiceKinds();

}  // namespace Cobbleton::Content
