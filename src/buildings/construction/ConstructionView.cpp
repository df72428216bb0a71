/*
 * Connects a construction site in the scene to its payment model and to the saved stage state.
 * Zone events start and stop the model's runs for the player's unit, and every payment the model
 * reports is written to the site's record. Once the price has loaded, the record is read back a
 * single time, and a site already paid off is closed without announcing it again. When a payment
 * completes in play, the view fires the quest event, invokes the scene's handlers, deactivates its
 * object and leaves a delayed feedback running.
 */
#include "buildings/construction/ConstructionView.h"

#include <cmath>

#include <fmt/format.h>

#include "app/models/IObjectIdProvider.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/construction/ConstructionInstaller.h"
#include "buildings/construction/ConstructionModel.h"
#include "buildings/records/ConstructionSiteState.h"
#include "buildings/triggers/ActivationTrigger.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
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
                                 std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                 std::shared_ptr<Stages::IStageStateRepository> savedStages,
                                 std::shared_ptr<Stages::CurrentStageProvider> stage) {
    model = std::move(constructionModel);
    world = std::move(cobbleWorld);
    questEventHandler = std::move(questEvents);
    stageStates = std::move(savedStages);
    currentStage = std::move(stage);
}

void ConstructionView::Awake() {
    onLock.Invoke();
}

void ConstructionView::Start() {
    // The listeners are added before the restore is started, and the flag tells OnDestroy whether
    // there is anything to remove from the model.
    if (model && !subscribed) {
        subscribed = true;
        completeSubscription = model->OnComplete.Add([this] { HandleComplete(); });
        costsSubscription = model->OnCostsChanged.Add([this] { SaveState(); });
        if (stageStates && currentStage) {
            // The restore can outlast this component, so it gets a reference it can test and its
            // own share of the model.
            RestoreWhenLoaded(Kestrel::Engine::Ref<ConstructionView>(this), model).Forget();
        }
    }
    // The zone hands over the unit that entered or left (scene wiring has no argument).
    if (ActivationTrigger* trigger = zone.Get()) {
        enterSubscription = trigger->onActivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneEnter(unit); });
        exitSubscription = trigger->onDeactivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneExit(unit); });
    }
}

void ConstructionView::OnDestroy() {
    // The flag is set only where the model was present, so the model needs no further check here.
    if (subscribed) {
        subscribed = false;
        model->OnComplete.Remove(completeSubscription);
        model->OnCostsChanged.Remove(costsSubscription);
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
    // The entity must be tested for life first: a unit may have been destroyed by the time the
    // zone reports it.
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
    // A site without a provider still fires the event, with an empty id.
    questEventHandler->FireEvent(Quest::BuildObjectEvent(site != nullptr ? site->GetData().BuildObjectId() : std::string(), true));
}

void ConstructionView::HandleComplete() {
    NotifyObjectBuilt();
    onComplete.Invoke();
    // The quest event and the scene's handlers come first, while the object is still active.
    GetGameObject().SetActive(false);
    if (world) {
        // Runs as a static task that holds the world and not the view, so it does not rely on an
        // object that has just been deactivated.
        PlayFeedbackLater(world, FeedbackTime()).Forget();
    }
}

Kestrel::Task<> ConstructionView::PlayFeedbackLater(std::shared_ptr<Ecs::ICobbleWorld> world, float seconds) {
    // A time of 0.5 seconds waits 500 milliseconds; a negative one counts as 0.
    co_await Kestrel::Delay(static_cast<int>(std::lround(std::max(0.0f, seconds) * 1000.0f)));
    world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Build});
}

std::string ConstructionView::UniqueId() const {
    // An id provider with an empty id is treated like none, and the object's name is used. Sites
    // relying on the name need different names within a stage to keep their records apart.
    if (const auto* id = GetComponent<App::IObjectIdProvider>(); id != nullptr && !id->Id().empty()) {
        return id->Id();
    }
    return GetGameObject().Name();
}

// The stage stays loading while the price loads, so no payment comes before the restore.
Kestrel::Task<> ConstructionView::RestoreWhenLoaded(Kestrel::Engine::Ref<ConstructionView> view,
                                                    std::shared_ptr<ConstructionModel> model) {
    while (!model->IsPriceLoaded()) {
        co_await Kestrel::NextFrame().SuppressCancellation();
        // The view may have been destroyed during the frame; the wait ends then instead of polling
        // on for nobody.
        if (view.Get() == nullptr) {
            co_return;
        }
    }
    if (ConstructionView* site = view.Get()) {
        site->RestoreState();
    }
}

std::shared_ptr<ConstructionSiteState> ConstructionView::FindState(bool create) {
    // The record is looked up until it is found and then kept, so later saves go straight to it.
    // Without a repository or a current stage id there is nothing to search.
    if (state || !stageStates || !currentStage || !currentStage->Id()) {
        return state;
    }
    const std::string& stageId = *currentStage->Id();
    if (!stageStates->HasStageState(stageId)) {
        return nullptr;
    }
    const std::string uniqueId = UniqueId();
    std::shared_ptr<World::WorldObjectState> found;
    if (stageStates->TryGetObjectState(stageId, model->ConstructionId(), uniqueId, found)) {
        state = std::dynamic_pointer_cast<ConstructionSiteState>(found);
        if (!state) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "Construction {}: the saved record {} is a \"{}\", not a construction site; the site keeps nothing",
                model->ConstructionId(), uniqueId, found ? found->type : std::string()));
        }
        // A record of another type gives null even when create is set, so it is neither replaced
        // nor joined by a second one under the same id.
        return state;
    }
    if (create) {
        // The new record is shared with the repository, so later changes made through state reach
        // the stored one.
        state = std::make_shared<ConstructionSiteState>(model->ConstructionId(), uniqueId);
        stageStates->AddObjectState(stageId, state);
    }
    return state;
}

void ConstructionView::RestoreState() {
    if (restored || !model) {
        return;
    }
    // Set before the lookup, so the restore is tried once whatever it finds; SetState adds to the
    // paid amounts, and a second pass would count them twice.
    restored = true;
    const std::shared_ptr<ConstructionSiteState> saved = FindState(false);
    if (!saved || saved->costPaid.empty()) {
        return;
    }
    model->SetState(saved->costPaid);
    // The site was finished in an earlier session: the scene's handlers bring it to its built
    // look, but the quest event and the feedback of HandleComplete are left out.
    if (model->IsPaidOff()) {
        onComplete.Invoke();
        GetGameObject().SetActive(false);
    }
}

void ConstructionView::SaveState() {
    if (const std::shared_ptr<ConstructionSiteState> record = FindState(true)) {
        for (const auto& [id, amount] : model->CostPaid()) {
            // Totals overwrite the saved values instead of adding to them. After payments of 2 and
            // 3 the record holds 2 and then 5, and saving again changes nothing.
            record->costPaid.insert_or_assign(id, amount);
        }
    }
}

void RegisterConstructionComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // The names are written out as strings, so renaming a class does not change the name it is
    // registered under.
    registry.Register<ConstructionInstaller>("ConstructionInstaller");
    registry.Register<ConstructionProvider>("ConstructionProvider");
    Kestrel::Engine::RegisterComponent<ConstructionView>("ConstructionView");
    Kestrel::Engine::RegisterComponent<ObjectSwitch>("ObjectSwitch");
}

}  // namespace Cobbleton::Buildings
