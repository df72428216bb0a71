/*
 * Drives one tile's scene objects from its TileModel and plays the one-off opening. Construct
 * hands over the model and services and requests the comic early; Awake hooks the zone triggers,
 * whose events start or stop construction for the player's unit. Enable marks the model open
 * first, then the Invalidate methods re-read it to switch the objects root, skin, decorations and
 * zones. The coroutines started by an opening hold no view pointer, so they can outlast it; the
 * comic and the particles take the view's destroy token, while the feedback wait does not.
 */
#include "stages/tiles/TileView.h"

#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/errors/IReloadingLocker.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/triggers/ActivationTrigger.h"
#include "units/player/PlayerComponents.h"
#include "buildings/construction/TileBuildingZoneProvider.h"
#include "content/comics/ComicsComponent.h"
#include "fx/IVFXPlayer.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/ecs/World.h"
#include "quests/hints/HintTargetComponent.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileAnimator.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileSettings.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionComponent.h"
#include "world/common/GameObjectActivationRequest.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

namespace {

// The opening's uncancellable wait: it holds the lock and the feedback channel, never the view, so
// that after an unload the feedback and the release still come and nothing dangles.
Kestrel::Task<> FeedbackAfter(float seconds, std::shared_ptr<Ecs::ICobbleWorld> world,
                              std::shared_ptr<Kestrel::IDisposable> lock) {
    // Seconds become whole milliseconds, rounded to nearest by adding a half before the cast
    // truncates: 1.2346 s gives 1235.1 and so 1235 ms.
    co_await Kestrel::Delay(static_cast<int>(seconds * 1000.0f + 0.5f), Kestrel::DelayType::DeltaTime);
    // The world may have been disposed during the wait, so it is tested only now, after resuming.
    if (world && !world->Get().IsDisposed()) {
        world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::BuildTile});
    }
    // Kept outside the world check, so the lock is released even when there is no world left to
    // play feedback in.
    if (lock) {
        lock->Dispose();
    }
}

// Activates the objects root while the stage loads; disposing it shows the root only when open.
class GameObjectRootToggle final : public Kestrel::IDisposable {
public:
    explicit GameObjectRootToggle(TileView* view) : view(view) {}
    void Dispose() override {
        // The objects root is set from the model's state at this moment, not from the state when
        // the toggle was made, so a tile opened in between stays shown.
        if (TileView* tile = view.Get()) {
            tile->InvalidateLogic();
        }
        // Clearing the reference makes a second Dispose do nothing.
        view = {};
    }

private:
    Kestrel::Engine::Ref<TileView> view;
};

// Switches an object through a request on a fresh entity instead of calling SetActive here. Null
// objects are skipped, so unfilled zone or balloon slots are harmless.
void Activate(Kestrel::Ecs::World& world, Kestrel::Engine::GameObject* object, bool active) {
    if (object == nullptr) {
        return;
    }
    const auto entity = world.CreateEntity();
    world.GetStash<Ecs::Common::GameObjectActivationRequest>().Set(
        entity, {Kestrel::Engine::Ref<Kestrel::Engine::GameObject>(object), active});
    Ecs::Extensions::DestroyWithSystems(entity);
}

// Runs the tile's comic once its action is built; holds only the world and the entity.
Kestrel::Task<> PlayComic(std::shared_ptr<Ecs::ICobbleWorld> world, Kestrel::Ecs::Entity entity,
                          Kestrel::CancellationToken token) {
    // A tile without a comic arrives here with the default entity, which is not alive, and ends at
    // once.
    if (!world || !entity.IsAlive()) {
        co_return;
    }
    auto& actions = world->Get().GetStash<Ecs::Actions::ActionComponent>();
    try {
        // Waiting for the entity's death as well as for the action matters: if the request were
        // removed before its action was built, the wait would otherwise last until cancellation.
        auto built = Kestrel::WaitUntil([&] { return !entity.IsAlive() || actions.Has(entity); }, token);
        co_await built;
    } catch (const Kestrel::OperationCanceledException&) {
        co_return;
    }
    // The wait also ends when the entity dies, so it is tested again before its component is read.
    if (!entity.IsAlive()) {
        co_return;
    }
    // A failed build leaves no action: the tile runs no comic.
    if (actions.Has(entity) && !actions.Get(entity).actions.empty()) {
        // The shared pointer is copied out of the component, so the action stays alive through
        // DoAction even if the component is changed or removed meanwhile. Only the first action
        // runs.
        std::shared_ptr<Ecs::Actions::IAction> action = actions.Get(entity).actions.front();
        action->DoAction(world->Get(), Kestrel::Ecs::Entity{});
    }
    // Reached with or without an action, so a failed build does not leave the request entity
    // behind.
    Ecs::Extensions::MarkToRemove(entity);
}

}  // namespace

void TileView::DeclareFields(Kestrel::Engine::FieldList<TileView>& fields) {
    fields.Add("skin", &TileView::skin)
        .Add("objectsRoot", &TileView::objectsRoot)
        .Add("buildingZoneRoot", &TileView::buildingZoneRoot)
        .Add("decorationsRoot", &TileView::decorationsRoot)
        .Add("tileAnimator", &TileView::tileAnimator)
        .Add("openTileParticles", &TileView::openTileParticles);
}

// The parameters have the same names as the fields and are empty after the moves, so the code
// below must go through this-> to reach the stored values. PreloadComic comes last because it
// reads the stored world and settings.
void TileView::Construct(std::shared_ptr<TileModel> tileModel, std::shared_ptr<Ecs::ICobbleWorld> world,
                         std::shared_ptr<Fx::IVFXPlayer> vfxPlayer, std::shared_ptr<TileSettings> tileSettings,
                         std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                         std::shared_ptr<App::ILocationLogger> logger,
                         std::shared_ptr<App::IReloadingLocker> reloadingLocker,
                         std::shared_ptr<TileAnimationSettings> animationSettings) {
    this->tileModel = std::move(tileModel);
    this->world = std::move(world);
    this->vfxPlayer = std::move(vfxPlayer);
    this->tileSettings = std::move(tileSettings);
    this->analyticEventsSender = std::move(analyticEventsSender);
    this->logger = std::move(logger);
    this->reloadingLocker = std::move(reloadingLocker);
    this->animationSettings = std::move(animationSettings);
    if (this->tileModel) {
        id = this->tileModel->Id();
        if (this->animationSettings) {
            this->tileModel->openAnimationTime = this->animationSettings->openClipTime;
        }
    }
    PreloadComic();
}

// Puts the comic request on its own entity long before the opening, giving the action time to be
// built; PlayComic later waits for whatever is still missing. The living-entity test keeps a
// repeated call from making a second request.
void TileView::PreloadComic() {
    if (!world || !tileSettings || !tileSettings->comicsData || !tileSettings->comicsData->IsValid() ||
        comicActionEntity.IsAlive()) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    comicActionEntity = ecs.CreateEntity();
    ecs.GetStash<IsLoadingFlag>().Set(comicActionEntity, {});
    ecs.GetStash<Content::LoadShowComicsActionRequest>().Set(
        comicActionEntity, Content::LoadShowComicsActionRequest{tileSettings->comicsData, destroyTokenSource.Token()});
}

bool TileView::IsEnabled() const {
    return tileModel && tileModel->IsEnabled();
}

bool TileView::IsLocked() const {
    return tileModel && tileModel->IsLocked();
}

bool TileView::IsConstraintsSatisfied() const {
    return tileModel && tileModel->IsConstraintsSatisfied();
}

float TileView::OpenAnimationFeedbackTime() const {
    return animationSettings ? animationSettings->FeedbackTime() : 0.0f;
}

void TileView::Awake() {
    provider = GetGameObject().GetComponent<TileProvider>();
    if (auto* zones = buildingZoneRoot.Get()) {
        zones->Init();
        // The zones' triggers hand over the unit that entered or left (scene wiring has no argument).
        for (auto* trigger : zones->GetGameObject().GetComponentsInChildren<Buildings::ActivationTrigger>(true)) {
            // The listeners capture the raw view pointer, so both subscriptions are kept with
            // their trigger for OnDestroy to remove.
            zoneTriggers.push_back(
                {Kestrel::Engine::Ref<Buildings::ActivationTrigger>(trigger),
                 trigger->onActivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneEnter(unit); }),
                 trigger->onDeactivate.AddListener([this](Kestrel::Ecs::Entity unit) { OnBuildingZoneExit(unit); })});
        }
    }
}

// The view can be enabled before Construct has supplied the model; the visuals are then left as
// they are.
void TileView::OnEnable() {
    if (tileModel) {
        InvalidateVisual();
    }
}

// Cancelling ends a comic still waiting for its action. The listeners must go too, since a trigger
// that outlived the view would call into a destroyed object.
void TileView::OnDestroy() {
    destroyTokenSource.Cancel();
    for (auto& link : zoneTriggers) {
        if (auto* trigger = link.trigger.Get()) {
            trigger->onActivate.RemoveListener(link.enter);
            trigger->onDeactivate.RemoveListener(link.exit);
        }
    }
    zoneTriggers.clear();
}

// Liveness is tested before the stash lookup, so an entity that is dead or arrives before the
// world is set counts as not the player.
bool TileView::IsPlayerUnit(Kestrel::Ecs::Entity entity) const {
    if (!world) {
        return false;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    return ecs.IsAlive(entity) && ecs.GetStash<Units::PlayerUnit>().Has(entity);
}

// Only the player's unit pays with (or stops paying from) the player's inventory.
void TileView::OnBuildingZoneEnter(Kestrel::Ecs::Entity entity) {
    if (tileModel && IsPlayerUnit(entity)) {
        tileModel->StartBuildingTile(entity);
    }
}

void TileView::OnBuildingZoneExit(Kestrel::Ecs::Entity entity) {
    if (tileModel && IsPlayerUnit(entity)) {
        tileModel->Construction().Deactivate();
    }
}

// Unlike the getters, this does not test the model, so Construct must have run with a model first.
// The same holds for Enable.
void TileView::SetState(const Kestrel::OrderedDictionary<std::string, int>& costPaid) {
    tileModel->SetState(costPaid);
}

void TileView::Enable(bool withAnimation) {
    if (tileModel->IsEnabled()) {
        return;
    }
    // Must precede both Invalidate calls: they read the open flag from the model and would
    // otherwise apply the closed state.
    tileModel->SetEnabled();
    InvalidateLogic();
    InvalidateVisual();
    if (!withAnimation) {
        return;
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendTileUnlock(id, tileModel->BuildCost());
    }
    // The exchange gives the comic entity away and resets the field, so the view no longer refers
    // to an entity that PlayComic will remove.
    PlayComic(world, std::exchange(comicActionEntity, Kestrel::Ecs::Entity{}), destroyTokenSource.Token()).Forget();
    // Taken before the animation starts and handed to FeedbackAfter, which disposes it after the
    // wait. Without a locker it is null and the opening plays all the same.
    std::shared_ptr<Kestrel::IDisposable> lock = reloadingLocker ? reloadingLocker->Lock() : nullptr;
    if (auto* animator = tileAnimator.Get()) {
        animator->Play();
    }
    FeedbackAfter(OpenAnimationFeedbackTime(), world, std::move(lock)).Forget();
    PlayVFX();
}

void TileView::PlayVFX() {
    if (vfxPlayer && openTileParticles) {
        vfxPlayer->PlayVfx(*openTileParticles, GetTransform(), 1.0f, destroyTokenSource.Token());
    }
}

// Decides zones and balloons separately from the model and sends the outcome to analytics and the
// logger. A disposed world ends it early, since the switching below creates entities.
void TileView::InvalidateBuildingZones() {
    if (!tileModel || !world || world->Get().IsDisposed()) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    const bool performed = provider != nullptr && provider->GetEntity().IsAlive() &&
                           ecs.GetStash<TilePerformedFlag>().Has(provider->GetEntity());
    const BuildingZoneContainer* container = buildingZoneRoot.Get();
    const bool noZones = container == nullptr || container->zones.empty();
    // A border tile's zones wait for its constraints on every path, not only on the stage's walk
    // (enabling the view shows them too).
    const bool show = tileModel->ShouldShowBuildingZone() && tileModel->IsConstraintsSatisfied();
    // Only a tile carrying TilePerformedFlag reports, so ordinary refreshes, such as enabling the
    // view, send nothing.
    if (performed) {
        Kestrel::Analytics::AnalyticsMap variables;
        // The model's flags are attached only when the zones stay hidden, to tell which of them
        // held the zones back.
        if (!show) {
            const auto& construction = tileModel->Construction();
            variables.emplace_back("forceShowBuildZones", construction.ForceShowBuildZones());
            variables.emplace_back("hasConditions", tileModel->HasConditions());
            variables.emplace_back("isEnabled", tileModel->Debug_IsEnabled());
            variables.emplace_back("hasBuildingZones", construction.HasBuildingZones());
            variables.emplace_back("isLocked", tileModel->IsLocked());
        }
        if (noZones) {
            variables.emplace_back("zones", std::string("Out of zones!"));
        }
        if (analyticEventsSender) {
            analyticEventsSender->SendTileBuildingZoneShow(id, show, std::move(variables));
        }
        if (logger) {
            logger->OnTileBuildingZoneShown(id);
        }
    }
    if (!show) {
        RemoveHintTargets();
    }
    if (!noZones) {
        for (const auto& zone : container->zones) {
            Activate(ecs, zone.Get(), show);
        }
    }
    if (container != nullptr) {
        // Balloons do not depend on show: a tile with unmet conditions can display them while its
        // zones are hidden, provided its constraints are satisfied.
        const bool balloons = tileModel->HasConditions() && tileModel->IsConstraintsSatisfied();
        for (const auto& balloon : container->conditionBalloons) {
            Activate(ecs, balloon.Get(), balloons);
        }
    }
}

void TileView::InvalidateVisual() {
    InvalidateBuildingZones();
    const bool enabled = IsEnabled();
    if (auto* object = skin.Get()) {
        object->SetActive(enabled);
    }
    if (auto* object = decorationsRoot.Get()) {
        object->SetActive(enabled);
    }
}

// Separate from InvalidateVisual because GameObjectRootToggle has to restore the objects root
// alone, without sending zone requests or reports.
void TileView::InvalidateLogic() {
    if (auto* object = objectsRoot.Get()) {
        object->SetActive(IsEnabled());
    }
}

void TileView::InvalidateState() {
    InvalidateLogic();
    InvalidateVisual();
}

// Goes through each entity's own world, so it does not need the view's world field. Zones whose
// entity is not alive are skipped.
void TileView::RemoveHintTargets() {
    std::vector<Buildings::TileBuildingZoneProvider*> zones;
    GetGameObject().GetComponentsInChildren(zones, false);
    for (auto* zone : zones) {
        const auto& entity = zone->GetEntity();
        if (entity.IsAlive()) {
            entity.World()->GetStash<Quest::HintTargetComponent>().Remove(entity);
        }
    }
}

std::shared_ptr<Kestrel::IDisposable> TileView::ToggleAllGameObjects() {
    if (auto* object = objectsRoot.Get()) {
        object->SetActive(true);
    }
    return std::make_shared<GameObjectRootToggle>(this);
}

}  // namespace Cobbleton::Stages
