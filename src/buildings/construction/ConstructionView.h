#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Buildings {

class ActivationTrigger;
class ConstructionModel;
class ConstructionSiteState;

// What a stand-alone site builds: the id of the world object's data model ("" for none).
struct Construction {
    static void DeclareFields(Kestrel::Engine::FieldList<Construction>& fields) {
        fields.Add("buildObjectModel", &Construction::buildObjectModel);
    }
    const std::string& BuildObjectId() const { return buildObjectModel; }

    std::string buildObjectModel;
};

// {"type": "ConstructionProvider", "fields": {"buildObjectModel": "WO_BRIDGE"}}.
class ConstructionProvider final : public Kestrel::Ecs::ComponentProvider<Construction> {};

// A stand-alone site in the scene: it shows its locked look, takes the player's payments while the
// player stands in its zone and, once built, reports the object built, shows what was built, hides
// itself and plays the build feedback at the animation's mark.
class ConstructionView final : public Kestrel::Engine::Component {
public:
    // "provider", "zone" (the building zone's trigger), "animationClipTime", "feedbackMark",
    // "OnLock", "OnComplete".
    static void DeclareFields(Kestrel::Engine::FieldList<ConstructionView>& fields);
    // Without a quest bus (a stage run without quests) nothing is reported; without the stage
    // states the site keeps nothing between runs.
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ConstructionModel>, std::shared_ptr<Ecs::ICobbleWorld>,
                            Kestrel::Di::Optional<Quest::QuestEventHandler>,
                            Kestrel::Di::Optional<Stages::IStageStateRepository>,
                            Kestrel::Di::Optional<Stages::CurrentStageProvider>>;
    void Construct(std::shared_ptr<ConstructionModel> model, std::shared_ptr<Ecs::ICobbleWorld> world,
                   std::shared_ptr<Quest::QuestEventHandler> questEventHandler,
                   std::shared_ptr<Stages::IStageStateRepository> stageStates = nullptr,
                   std::shared_ptr<Stages::CurrentStageProvider> currentStage = nullptr);

    void OnBuildingZoneEnter(Kestrel::Ecs::Entity target);
    void OnBuildingZoneExit(Kestrel::Ecs::Entity target);
    // BuildObjectEvent(the provider's BuildObjectId, done) on the quest bus.
    void NotifyObjectBuilt();
    float FeedbackTime() const { return animationClipTime * feedbackMark; }
    // The site's record is keyed by its object's unique id (its name when it has none).
    std::string UniqueId() const;
    // Puts the saved payments back once the price is loaded; a site saved paid off stands built
    // (what it builds shown, the site hidden) without reporting or playing anything again.
    void RestoreState();
    bool IsRestored() const { return restored; }

    Kestrel::Engine::Ref<ConstructionProvider> provider;
    Kestrel::Engine::Ref<ActivationTrigger> zone;
    float animationClipTime = 1;
    float feedbackMark = 0.7f;
    Kestrel::Engine::EngineEvent<> onLock;
    Kestrel::Engine::EngineEvent<> onComplete;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsPlayerUnit(Kestrel::Ecs::Entity entity) const;
    void HandleComplete();
    // The wait belongs to the world's feedback channel, not to the (deactivated) view.
    static Kestrel::Task<> PlayFeedbackLater(std::shared_ptr<Ecs::ICobbleWorld> world, float seconds);
    static Kestrel::Task<> RestoreWhenLoaded(Kestrel::Engine::Ref<ConstructionView> view,
                                             std::shared_ptr<ConstructionModel> model);
    std::shared_ptr<ConstructionSiteState> FindState(bool create);
    void SaveState();

    std::shared_ptr<ConstructionModel> model;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Quest::QuestEventHandler> questEventHandler;
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<ConstructionSiteState> state;
    Kestrel::EventSubscription completeSubscription;
    Kestrel::EventSubscription costsSubscription;
    Kestrel::EventSubscription enterSubscription;
    Kestrel::EventSubscription exitSubscription;
    bool subscribed = false;
    bool restored = false;
};

// Turns its own object on or off from a scene event: a site's locked look, the object a site builds.
// {"type": "ObjectSwitch"}; listeners call "SetActive" with true or false.
class ObjectSwitch final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ObjectSwitch>& fields) {
        fields.Method("SetActive", &ObjectSwitch::SetActive);
    }
    void SetActive(bool active) { GetGameObject().SetActive(active); }
};

// The site's scene components.
void RegisterConstructionComponents();

}  // namespace Cobbleton::Buildings
