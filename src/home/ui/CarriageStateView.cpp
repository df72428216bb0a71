/*
 * Builds the state view of a carriage and applies what it should display. The template factory
 * instantiates and parents a view, creates an entity for it and calls InitializeEntity, which puts
 * the view's component on that entity; from then on the display is driven through the stored
 * component. FactoryStateView adds a FactoryStateViewBalloon there, whose calls lead back to the
 * view object. A tap travels the other way, as a request on the view's entity followed by an
 * event.
 */
#include "home/ui/CarriageStateView.h"

#include <utility>

#include "core/localization/LocalizedTimer.h"
#include "home/ui/ShownText.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

namespace {

void Show(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool isShown) {
    if (Kestrel::Engine::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

}  // namespace

void CarriageStateViewComponent::DeclareFields(Kestrel::Engine::FieldList<CarriageStateViewComponent>& fields) {
    fields.Add("transform", &CarriageStateViewComponent::transform)
        .Add("completeState", &CarriageStateViewComponent::completeState)
        .Add("repairState", &CarriageStateViewComponent::repairState)
        .Add("icon", &CarriageStateViewComponent::icon)
        .Add("carriageName", &CarriageStateViewComponent::carriageName)
        .Add("levelLabel", &CarriageStateViewComponent::levelLabel)
        .Add("upgradeNotification", &CarriageStateViewComponent::upgradeNotification)
        .Add("poolableBalloonsRoot", &CarriageStateViewComponent::poolableBalloonsRoot)
        .Add("timer", &CarriageStateViewComponent::timer);
}

void CarriageStateViewComponent::SetData(int levelIndex, const Kestrel::Engine::LocalizedString& name,
                                         const std::shared_ptr<Kestrel::Engine::Sprite>& contextIcon) {
    // Every storage change refreshes every view: what is shown already is left alone.
    if (levelLabel.localizeEvent) {
        // levelIndex counts from 0, so index 0 reads as level 1 and index 4 as level 5.
        ShowNumber(levelLabel, levelIndex + 1);
    }
    if (Kestrel::Engine::LocalizeStringEvent* label = carriageName.Get()) {
        ShowString(*label, name);
    }
    // Sprites are compared by pointer, so another sprite object with the same picture still counts
    // as a change.
    if (Kestrel::Engine::Image* image = icon.Get(); image != nullptr && image->GetSprite() != contextIcon) {
        image->SetSprite(contextIcon);
    }
}

// The three state setters share a rule: after a call at most one of completeState and repairState
// is shown. The upgrade marker is not touched here and keeps what SetActiveState last gave it.
void CarriageStateViewComponent::SetCompleteState() {
    Show(completeState, true);
    Show(repairState, false);
}

// The normal state has no object of its own: it is the other two hidden, with the marker following
// canBeUpgraded.
void CarriageStateViewComponent::SetActiveState(bool canBeUpgraded) {
    Show(completeState, false);
    Show(repairState, false);
    Show(upgradeNotification, canBeUpgraded);
}

void CarriageStateViewComponent::SetRepairState() {
    Show(completeState, false);
    Show(repairState, true);
}

// The countdown remembers what it has shown, so call this on the component kept in the stash; on a
// temporary copy that memory would be lost.
void CarriageStateViewComponent::SetTimer(float timeLeft) {
    countdown.Update(timer.Get(), timeLeft);
}

void CarriageStateViewComponent::SetPosition(float x, float y) {
    if (Kestrel::Engine::RectTransform* rect = transform.Get()) {
        rect->SetAnchoredPosition({x, y});
    }
}

void CarriageStateView::DeclareFields(Kestrel::Engine::FieldList<CarriageStateView>& fields) {
    fields.Add("component", &CarriageStateView::component);
}

// The carriage and parent are filled in before the component is stored, so the stored one carries
// them. Later changes to the member do not reach the entity.
void CarriageStateView::InitializeEntity(Kestrel::Ecs::Entity value, const Data& data) {
    entity = value;
    component.carriageEntity = data.carriageEntity;
    component.parent = data.parent;
    (*entity.World()).GetStash<CarriageStateViewComponent>().Set(entity, component);
    // The hook runs last so that an override finds the entity already holding its
    // CarriageStateViewComponent.
    InitializeEntityInternal(entity, data);
}

void CarriageStateView::InitializeEntityInternal(Kestrel::Ecs::Entity, const Data&) {}

TemplateCarriageStateViewFactory::TemplateCarriageStateViewFactory(Instantiate instantiateValue)
    : instantiate(std::move(instantiateValue)) {}

// Returns an empty entity when the template is null, the carriage is dead or the callback yields
// null. The world and the lifetime come from carriageEntity but the component's link comes from
// data.carriageEntity, so both have to name the same carriage.
Kestrel::Ecs::Entity TemplateCarriageStateViewFactory::Create(Kestrel::Ecs::Entity carriageEntity,
                                                              CarriageStateView* viewTemplate, const std::string& name,
                                                              const CarriageStateView::Data& data) {
    if (viewTemplate == nullptr || !carriageEntity.IsAlive()) {
        return {};
    }
    CarriageStateView* view = instantiate(*viewTemplate);
    if (view == nullptr) {
        return {};
    }
    view->GetTransform().SetParent(data.parent != nullptr ? &data.parent->GetTransform() : nullptr, false);
    view->GetGameObject().SetName(name);
    Kestrel::Ecs::World& world = (*carriageEntity.World());
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    Ecs::Extensions::DestroyWith(entity, carriageEntity);
    view->InitializeEntity(entity, data);
    return entity;
}

void WarehouseFullBalloon::DeclareFields(Kestrel::Engine::FieldList<WarehouseFullBalloon>& fields) {
    fields.Add("icon", &WarehouseFullBalloon::icon);
}

void WarehouseFullBalloon::Pool::Reinitialize(const std::shared_ptr<WarehouseFullBalloon>& item,
                                              Kestrel::Engine::Transform* parent,
                                              std::shared_ptr<Kestrel::Engine::Sprite> sprite) {
    item->GetTransform().SetParent(parent, false);
    if (Kestrel::Engine::Image* image = item->icon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

// When the reference gives null the call does nothing, so a caller needs no check of its own.
void FactoryStateViewBalloon::SetCollectAvailable(bool isAvailable) {
    if (FactoryStateView* target = view.Get()) {
        target->SetCollectAvailable(isAvailable);
    }
}

void FactoryStateViewBalloon::SetProgress(float progress) {
    if (FactoryStateView* target = view.Get()) {
        target->SetProgress(progress);
    }
}

void FactoryStateView::AnimationData::DeclareFields(Kestrel::Engine::FieldList<AnimationData>& fields) {
    fields.Add("duration", &AnimationData::duration).Add("value", &AnimationData::value).Add("ease", &AnimationData::ease);
}

void FactoryStateView::DeclareFields(Kestrel::Engine::FieldList<FactoryStateView>& fields) {
    fields.Include<CarriageStateView>()
        .Add("completeIcon", &FactoryStateView::completeIcon)
        .Add("progressIcon", &FactoryStateView::progressIcon)
        .Add("completeBalloon", &FactoryStateView::completeBalloon)
        .Add("progressBalloon", &FactoryStateView::progressBalloon)
        .Add("progressBar", &FactoryStateView::progressBar)
        .Add("completeBalloonBg", &FactoryStateView::completeBalloonBg)
        .Add("completeBalloonColors", &FactoryStateView::completeBalloonColors)
        .Add("counter", &FactoryStateView::counter)
        .Add("failureAnimation", &FactoryStateView::failureAnimation)
        // The production balloon's button.
        .Method("OnTap", &FactoryStateView::OnTap);
}

// The transform is looked up once here because the wobble needs it at every step. Without a
// completeBalloon it stays null and AnimateFailure turns nothing.
void FactoryStateView::Awake() {
    if (Kestrel::Engine::GameObject* balloon = completeBalloon.Get()) {
        completeBalloonRect = &balloon->GetTransform();
    }
}

void FactoryStateView::InitializeEntityInternal(Kestrel::Ecs::Entity value, const Data&) {
    FactoryStateViewBalloon balloon;
    balloon.completeIcon = completeIcon;
    balloon.progressIcon = progressIcon;
    balloon.completeBalloon = completeBalloon;
    balloon.progressBalloon = progressBalloon;
    balloon.count = counter;
    balloon.view = this;
    (*value.World()).GetStash<FactoryStateViewBalloon>().Set(value, std::move(balloon));
}

// The request is set before the event is raised, so a listener already finds it on the entity.
// Without a live entity there is no request, but listeners still hear the tap.
void FactoryStateView::OnTap() {
    if (Entity().IsAlive()) {
        (*Entity().World()).GetStash<FactoryBalloonStoreRequest>().Set(Entity(), {});
    }
    if (!onTapped.Empty()) {
        onTapped.Raise();
    }
}

bool FactoryStateView::IsAnimatingFailure() const {
    return tween.IsActive();
}

void FactoryStateView::AnimateFailure() {
    // A call during a running wobble is ignored, so quick repeats neither restart nor stack it.
    if (tween && tween.IsActive()) {
        return;
    }
    // The tween runs from 0 to 1 and the curve turns that into degrees. With the default 0.3
    // seconds and linear ease, the step is 0.5 after 0.15 seconds, and a curve value of 8 there
    // tilts the balloon by 8 degrees.
    tween = Kestrel::Tween::Float(0, 1, failureAnimation.duration,
                                  [this](float step) {
                                      if (Kestrel::Engine::Transform* rect = completeBalloonRect.Get()) {
                                          rect->SetLocalRotation(Kestrel::Engine::Quaternion::Euler(
                                              0, 0, failureAnimation.value.Evaluate(step)));
                                      }
                                  })
                .SetEase(failureAnimation.ease);
}

void FactoryStateView::SetCollectAvailable(bool isAvailable) {
    if (Kestrel::Engine::Image* image = completeBalloonBg.Get()) {
        image->SetColor(completeBalloonColors.GetColor(isAvailable));
    }
}

void FactoryStateView::SetProgress(float progress) {
    if (Kestrel::Engine::Image* image = progressBar.Get()) {
        image->SetFillAmount(progress);
    }
}

void FactoryStateView::OnDisable() {
    // The tween's callback captures this; stopping it here keeps it from running on for a disabled
    // view.
    tween.Kill();
}

void FactoryStateView::OnDestroy() {
    onTapped.Clear();
}

}  // namespace Cobbleton::Home
