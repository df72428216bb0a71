#include "buildings/construction/ConstructionView.h"

#include <cmath>

#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/construction/ConstructionInstaller.h"
#include "buildings/construction/ConstructionModel.h"
#include "buildings/triggers/ActivationTrigger.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/player/PlayerComponents.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Buildings {

void ConstructionView::DeclareFields(Kestrel::Engine::FieldList<ConstructionView>& fields) {
    fields.Add("provider", &ConstructionView::provider)
        .Add("zone", &ConstructionView::zone)
        .Add("animationClipTime", &ConstructionView::animationClipTime)
        .Add("feedbackMark", &ConstructionView::feedbackMark)
        .Add("OnLock", &ConstructionView::onLock)
        .Add("OnComplete", &ConstructionView::onComplete);
}

void ConstructionView::Construct(std::shared_ptr<ConstructionModel> constructionModel,
                                 std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                                 std::shared_ptr<Quest::QuestEventHandler> questEvents) {
    model = std::move(constructionModel);
    world = std::move(cobbleWorld);
    questEventHandler = std::move(questEvents);
}

void ConstructionView::Awake() {
    onLock.Invoke();
}

void ConstructionView::Start() {
    if (model && !subscribed) {
        subscribed = true;
        completeSubscription = model->OnComplete.Add([this] { HandleComplete(); });
    }
    // The zone hands over the unit that entered or left (scene wiring has no argument).
    if (ActivationTrigger* trigger = zone.Get()) {
        enterSubscription = trigger->onActivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneEnter(unit); });
        exitSubscription = trigger->onDeactivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneExit(unit); });
    }
}

void ConstructionView::OnDestroy() {
    if (subscribed) {
        subscribed = false;
        model->OnComplete.Remove(completeSubscription);
    }
    if (ActivationTrigger* trigger = zone.Get()) {
        trigger->onActivate.RemoveListener(enterSubscription);
        trigger->onDeactivate.RemoveListener(exitSubscription);
    }
}

bool ConstructionView::IsPlayerUnit(Kestrel::Ecs::Entity entity) const {
    if (!world) {
        return false;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    return ecs.IsAlive(entity) && ecs.GetStash<Units::PlayerUnit>().Has(entity);
}

// Only the player's unit pays with (or stops paying from) the player's inventory.
void ConstructionView::OnBuildingZoneEnter(Kestrel::Ecs::Entity target) {
    if (model && IsPlayerUnit(target)) {
        model->Activate(target).Forget();
    }
}

void ConstructionView::OnBuildingZoneExit(Kestrel::Ecs::Entity target) {
    if (model && IsPlayerUnit(target)) {
        model->Deactivate();
    }
}

void ConstructionView::NotifyObjectBuilt() {
    if (!questEventHandler) {
        return;
    }
    const ConstructionProvider* site = provider.Get();
    questEventHandler->FireEvent(Quest::BuildObjectEvent(site != nullptr ? site->GetData().BuildObjectId() : std::string(), true));
}

void ConstructionView::HandleComplete() {
    NotifyObjectBuilt();
    onComplete.Invoke();
    GetGameObject().SetActive(false);
    if (world) {
        PlayFeedbackLater(world, FeedbackTime()).Forget();
    }
}

Kestrel::Task<> ConstructionView::PlayFeedbackLater(std::shared_ptr<Ecs::ICobbleWorld> world, float seconds) {
    co_await Kestrel::Delay(static_cast<int>(std::lround(std::max(0.0f, seconds) * 1000.0f)));
    world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Build});
}

void RegisterConstructionComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<ConstructionInstaller>("ConstructionInstaller");
    registry.Register<ConstructionProvider>("ConstructionProvider");
    Kestrel::Engine::RegisterComponent<ConstructionView>("ConstructionView");
    Kestrel::Engine::RegisterComponent<ObjectSwitch>("ObjectSwitch");
}

}  // namespace Cobbleton::Buildings
