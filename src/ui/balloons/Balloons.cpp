/*
 * Shows balloons over world objects: item prices with their state, and quest hints that can be
 * tapped. A balloon's pool calls OnSpawned, which attaches it to its target and spawns one small
 * view per distinct id from a second pool. The balloon keeps those views in a map that itself
 * comes from a CollectionPool, and gives both back when it is deactivated or despawned. Price
 * views then keep themselves current by listening to the inventory and to the pickup animator.
 */
#include "ui/balloons/Balloons.h"

#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/CollectionPool.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "quests/IQuestService.h"
#include "ui/common/CommonControls.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::FieldList;
using Kestrel::Engine::Transform;

namespace {

void SetObjectActive(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool active) {
    // Does nothing for an unset object or one already in the wanted state, so callers may repeat
    // it freely.
    if (Kestrel::Engine::GameObject* target = object.Get();
        target != nullptr && target->ActiveSelf() != active) {
        target->SetActive(active);
    }
}

// Hangs the balloon under its target at the target's place, facing the camera.
void AttachTo(Kestrel::Engine::Component& balloon, Billboard* billboard, Transform* target) {
    // Without a target the balloon keeps its parent and position, and its billboard is not
    // switched on.
    if (target == nullptr) {
        return;
    }
    Transform& own = balloon.GetTransform();
    own.SetParent(target, false);
    own.SetPosition(target->Position());
    if (billboard != nullptr) {
        billboard->SetEnabled(true);
    }
}

void Rebuild(const Kestrel::Engine::Ref<Kestrel::Engine::RectTransform>& root) {
    if (Kestrel::Engine::RectTransform* rect = root.Get()) {
        Kestrel::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// Null when the root is not set; the views are then spawned with no parent.
Transform* TransformOf(const Kestrel::Engine::Ref<Kestrel::Engine::RectTransform>& root) {
    Kestrel::Engine::RectTransform* rect = root.Get();
    return rect != nullptr ? &rect->GetTransform() : nullptr;
}

}  // namespace

// --- BalloonPriceView

void BalloonPriceView::Pool::Reinitialize(const std::shared_ptr<BalloonPriceView>& item, Transform* parent,
                                          Items::ResourceDynamicPickupAnimator* animator) {
    item->OnSpawned(parent, animator);
}

void BalloonPriceView::DeclareFields(FieldList<BalloonPriceView>& fields) {
    fields.Add("itemView", &BalloonPriceView::itemView)
        .Add("blockedBackground", &BalloonPriceView::blockedBackground)
        .Add("checkmark", &BalloonPriceView::checkmark);
}

void BalloonPriceView::Construct(std::shared_ptr<Items::InventoryModel> inventory) {
    inventoryModel = std::move(inventory);
}

void BalloonPriceView::OnSpawned(Transform* parent, Items::ResourceDynamicPickupAnimator* animator) {
    GetTransform().SetParent(parent, false);
    resourceAnimator = Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator>(animator);
    // A view reused from the pool may have been put away in the middle of an input. Left set, the
    // flag would make it ignore inventory updates until an input of its new item completed.
    isItemInputInProgress = false;
    // The pool enables the view before handing it its animator: listen again with it.
    if (IsActiveAndEnabled()) {
        StopListening();
        Listen();
    }
}

void BalloonPriceView::UpdatePrice(const Items::CountedEntityItem& item) {
    if (ItemView* view = itemView.Get()) {
        const Items::ItemTemplate* itemTemplate = item.Template();
        view->SetPrice(itemTemplate != nullptr ? itemTemplate->icon : nullptr, item.count);
    }
    // Must be stored before SetDoneStatus, which reads the price's id to work out the blocked
    // state. A count of 3 leads to that check, while 0 or less marks the price as done.
    price = item;
    SetDoneStatus(item.count <= 0);
}

void BalloonPriceView::SetDoneStatus(bool isDone) {
    SetObjectActive(checkmark, isDone);
    // A finished price shows the checkmark without count or blocked background, and needs no more
    // updates, so it stops listening.
    if (isDone) {
        if (ItemView* view = itemView.Get(); view != nullptr && view->count) {
            view->count->GetGameObject().SetActive(false);
        }
        SetBlocked(false);
        StopListening();
        return;
    }
    UpdateBlockedState();
}

void BalloonPriceView::UpdateBlockedState() {
    // Asks for a single unit, not for the whole price: with a price of 5 and 1 owned, the view is
    // not blocked.
    const bool owned = inventoryModel != nullptr && inventoryModel->HasItem(price.Id(), 1);
    SetBlocked(!owned);
}

void BalloonPriceView::SetBlocked(bool isBlocked) {
    SetObjectActive(blockedBackground, isBlocked);
}

void BalloonPriceView::OnEnable() {
    const Kestrel::Ecs::World* world = price.item.World();
    // Before the first UpdatePrice there is no living item to show, so only the listening starts.
    if (world != nullptr && world->IsAlive(price.item)) {
        if (price.count <= 0) {
            // Returns before Listen, as a finished price follows neither the inventory nor the
            // animator.
            SetDoneStatus(true);
            return;
        }
        SetObjectActive(checkmark, false);
        // While an input runs, the background stays as it is until HandleInputCompleted refreshes
        // it.
        if (!isItemInputInProgress) {
            UpdateBlockedState();
        }
    }
    Listen();
}

void BalloonPriceView::OnDisable() {
    StopListening();
}

void BalloonPriceView::Listen() {
    // Both OnEnable and OnSpawned lead here. A second subscription would overwrite the first
    // tokens, and those handlers could no longer be removed.
    if (isListening) {
        return;
    }
    isListening = true;
    // The inventory is followed with or without an animator, so the background tracks what is owned.
    if (inventoryModel != nullptr) {
        inventorySubscription = inventoryModel->OnResourcesUpdate().Add(
            [this](const Items::CountedEntityItem& item) { HandleResourcesUpdate(item); });
    }
    if (Items::ResourceDynamicPickupAnimator* animator = resourceAnimator.Get()) {
        inputStartedSubscription =
            animator->OnInputStarted().Add([this](const std::string& id) { HandleInputStarted(id); });
        inputCompletedSubscription =
            animator->OnInputCompleted().Add([this](const std::string& id) { HandleInputCompleted(id); });
    }
}

void BalloonPriceView::StopListening() {
    isListening = false;
    if (inventoryModel != nullptr) {
        inventoryModel->OnResourcesUpdate().Remove(inventorySubscription);
    }
    if (Items::ResourceDynamicPickupAnimator* animator = resourceAnimator.Get()) {
        animator->OnInputStarted().Remove(inputStartedSubscription);
        animator->OnInputCompleted().Remove(inputCompletedSubscription);
    }
    // Cleared because this can run again without a Listen in between, for instance from OnDisable
    // after the price was done.
    inventorySubscription = {};
    inputStartedSubscription = {};
    inputCompletedSubscription = {};
}

void BalloonPriceView::HandleResourcesUpdate(const Items::CountedEntityItem& item) {
    // The inventory may change while items are still being handed in; ignoring that keeps the
    // background from changing halfway through. Updates for other items do not concern this view.
    if (!isItemInputInProgress && item.Id() == price.Id()) {
        UpdateBlockedState();
    }
}

void BalloonPriceView::HandleInputStarted(const std::string& id) {
    if (id == price.Id()) {
        isItemInputInProgress = true;
    }
}

void BalloonPriceView::HandleInputCompleted(const std::string& id) {
    if (id == price.Id()) {
        isItemInputInProgress = false;
        UpdateBlockedState();
    }
}

// --- PriceBalloon

void PriceBalloon::Pool::Reinitialize(const std::shared_ptr<PriceBalloon>& item,
                                      const std::vector<Items::CountedEntityItem>& prices, Transform* target,
                                      Items::ResourceDynamicPickupAnimator* animator) {
    item->OnSpawned(prices, target, animator);
}

void PriceBalloon::Pool::OnDespawned(const Item& item) {
    // The balloon returns its views and switches off its billboard before the base class handles
    // the despawn.
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void PriceBalloon::DeclareFields(FieldList<PriceBalloon>& fields) {
    fields.Add("containerRoot", &PriceBalloon::containerRoot).Add("billboard", &PriceBalloon::billboard);
}

void PriceBalloon::Construct(std::shared_ptr<BalloonPriceView::Pool> viewPool) {
    pool = std::move(viewPool);
}

void PriceBalloon::OnSpawned(const std::vector<Items::CountedEntityItem>& prices, Transform* target,
                             Items::ResourceDynamicPickupAnimator* animator) {
    // Set before SetPrices, which passes the animator to each view it spawns.
    resourceAnimator = Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator>(animator);
    // Returns views left from an earlier use, so SetPrices starts from an empty map.
    ReleaseViews();
    priceViewsById = Kestrel::CollectionPool<PriceViewMap>::Get();
    SetPrices(prices, target);
}

// Replaces the shown prices and reuses views by item id. With wood and stone on show and new
// prices for stone and iron, the stone view moves to the new map, iron gets a spawned view, and
// wood stays behind in the old map to be released. Also callable on a balloon already in use.
void PriceBalloon::SetPrices(const std::vector<Items::CountedEntityItem>& prices, Transform* target) {
    AttachTo(*this, billboard.Get(), target);
    auto next = Kestrel::CollectionPool<PriceViewMap>::Get();
    for (const Items::CountedEntityItem& item : prices) {
        const std::string& id = item.Id();
        // The first price of an id wins and later ones are dropped, not added: wood 2 followed by
        // wood 3 shows 2.
        if (next->contains(id)) {
            continue;  // one entry per item id
        }
        std::shared_ptr<BalloonPriceView> view;
        if (priceViewsById) {
            if (auto found = priceViewsById->find(id); found != priceViewsById->end()) {
                view = std::move(found->second);
                // Taken out of the old map, so that ReleaseViews below does not despawn a view
                // that is still in use.
                priceViewsById->erase(found);
            }
        }
        if (!view) {
            view = pool->Spawn(TransformOf(containerRoot), resourceAnimator.Get());
        }
        view->UpdatePrice(item);
        next->emplace(id, std::move(view));
    }
    // Despawns what no new price claimed. It has to run before the new map takes the old one's
    // place, or it would release the views just set up.
    ReleaseViews();
    priceViewsById = std::move(next);
    // Comes last, when the views of the new prices are in place and the dropped ones are gone.
    Rebuild(containerRoot);
}

void PriceBalloon::SetActive(bool value) {
    GetGameObject().SetActive(value);
    // Deactivating gives the views back, and activating does not restore them: the balloon stays
    // empty until prices are set again.
    if (!value) {
        ReleaseViews();
    }
}

void PriceBalloon::OnDespawned() {
    // Counterpart of AttachTo, which switches the billboard on.
    if (Billboard* turn = billboard.Get()) {
        turn->SetEnabled(false);
    }
    SetActive(false);
}

void PriceBalloon::ReleaseViews() {
    if (!priceViewsById) {
        return;
    }
    // The views go back to their own pool before the map goes back to its pool, since the map is
    // what still refers to them.
    for (auto& [id, view] : *priceViewsById) {
        pool->Despawn(view);
    }
    Kestrel::CollectionPool<PriceViewMap>::Release(priceViewsById);
}

// --- hint views

void ImageHintView::DeclareFields(FieldList<ImageHintView>& fields) {
    fields.Add("image", &ImageHintView::image);
}

void ImageHintView::OnSpawned(std::shared_ptr<Kestrel::Engine::Sprite> icon, Transform* parent) {
    if (Kestrel::Engine::Image* target = image.Get()) {
        target->SetSprite(std::move(icon));
    }
    GetTransform().SetParent(parent, false);
}

void HintView::Pool::Reinitialize(const std::shared_ptr<HintView>& item,
                                  std::shared_ptr<Kestrel::Engine::Sprite> icon,
                                  std::shared_ptr<Quest::IQuestService> questService, Transform* parent) {
    item->OnSpawned(std::move(icon), std::move(questService), parent);
}

void HintView::DeclareFields(FieldList<HintView>& fields) {
    fields.Include<ImageHintView>().Add("noIconFallback", &HintView::noIconFallback);
}

void HintView::OnSpawned(std::shared_ptr<Kestrel::Engine::Sprite> icon,
                         std::shared_ptr<Quest::IQuestService> service, Transform* parent) {
    questService = std::move(service);
    // Noted now, because `icon` is moved from below and could no longer be tested. FitImage reads
    // the sprite before that move for the same reason.
    const bool hasIcon = icon != nullptr;
    if (hasIcon) {
        FitImage(*icon);
    }
    ImageHintView::OnSpawned(std::move(icon), parent);
    // Exactly one of the two is meant to show: the image with an icon, the fallback without.
    SetObjectActive(noIconFallback, !hasIcon);
    if (Kestrel::Engine::Image* target = image.Get();
        target != nullptr && target->GetGameObject().ActiveSelf() != hasIcon) {
        target->GetGameObject().SetActive(hasIcon);
    }
}

void HintView::FitImage(const Kestrel::Engine::Sprite& icon) {
    Kestrel::Engine::Image* target = image.Get();
    Kestrel::Engine::RectTransform* rect =
        target != nullptr ? target->GetGameObject().GetComponent<Kestrel::Engine::RectTransform>() : nullptr;
    const Kestrel::Engine::Rect iconRect = icon.GetRect();
    // Also keeps the divisions below from dividing by zero.
    if (rect == nullptr || iconRect.width <= 0 || iconRect.height <= 0) {
        return;
    }
    using Axis = Kestrel::Engine::RectTransform::Axis;
    const Kestrel::Engine::Vector2 size = rect->Size();
    // Keeps the icon's proportions by stretching the image along the icon's longer side. In a 50
    // by 50 image, an icon of 200 by 100 gives a width of 200 * 50 / 100 = 100 with the height
    // still 50; one of 100 by 200 gives a height of 100. A square icon takes the second branch and
    // gets a height equal to the width.
    if (iconRect.width > iconRect.height) {
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, iconRect.width * size.y / iconRect.height);
    } else {
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, iconRect.height * size.x / iconRect.width);
    }
}

void HintView::OnTap(Kestrel::Engine::Vector3) {
    // The service comes with each spawn and may be null, in which case a tap does nothing.
    if (questService) {
        questService->RequestHint();
    }
}

// --- HintBalloon

void HintBalloon::Pool::Reinitialize(const std::shared_ptr<HintBalloon>& item,
                                     const std::vector<World::Signal>& signals, Transform* target) {
    item->OnSpawned(signals, target);
}

void HintBalloon::Pool::OnDespawned(const Item& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void HintBalloon::DeclareFields(FieldList<HintBalloon>& fields) {
    fields.Add("containerRoot", &HintBalloon::containerRoot).Add("billboard", &HintBalloon::billboard);
}

void HintBalloon::Construct(std::shared_ptr<HintView::Pool> viewPool,
                            std::shared_ptr<Quest::IQuestService> service) {
    pool = std::move(viewPool);
    questService = std::move(service);
}

void HintBalloon::OnSpawned(const std::vector<World::Signal>& signals, Transform* target) {
    // Unlike SetPrices, nothing is carried over: earlier views all go back and each distinct
    // signal gets a new spawn.
    ReleaseViews();
    signalViewsById = Kestrel::CollectionPool<HintViewMap>::Get();
    AttachTo(*this, billboard.Get(), target);
    for (const World::Signal& signal : signals) {
        // Checked before the emplace, whose arguments are evaluated even when the key exists: a
        // view spawned for a duplicate would be in no map and so would not be despawned.
        if (signalViewsById->contains(signal.id)) {
            continue;  // one icon per signal id
        }
        signalViewsById->emplace(signal.id,
                                 pool->Spawn(signal.hintSprite, questService, TransformOf(containerRoot)));
    }
    Rebuild(containerRoot);
}

// Returns true only if the hint was on show. The balloon itself stays active even when its last
// hint goes, so hiding it is up to the caller.
bool HintBalloon::TryRemoveHint(const std::string& id) {
    if (!signalViewsById) {
        return false;
    }
    const auto found = signalViewsById->find(id);
    if (found == signalViewsById->end()) {
        return false;
    }
    // Despawned before the erase, which invalidates `found`.
    pool->Despawn(found->second);
    signalViewsById->erase(found);
    return true;
}

void HintBalloon::SetActive(bool value) {
    GetGameObject().SetActive(value);
    // As with prices, activating again does not bring the hints back; they are filled in by
    // OnSpawned.
    if (!value) {
        ReleaseViews();
    }
}

void HintBalloon::OnDespawned() {
    if (Billboard* turn = billboard.Get()) {
        turn->SetEnabled(false);
    }
    SetActive(false);
}

void HintBalloon::ReleaseViews() {
    if (!signalViewsById) {
        return;
    }
    for (auto& [id, view] : *signalViewsById) {
        pool->Despawn(view);
    }
    Kestrel::CollectionPool<HintViewMap>::Release(signalViewsById);
}

void RegisterBalloonComponents() {
    Kestrel::Engine::RegisterComponent<BalloonPriceView>("BalloonPriceView");
    Kestrel::Engine::RegisterComponent<PriceBalloon>("PriceBalloon");
    // Registered in its own right, besides being the base of HintView.
    Kestrel::Engine::RegisterComponent<ImageHintView>("ImageHintView");
    Kestrel::Engine::RegisterComponent<HintView>("HintView");
    Kestrel::Engine::RegisterComponent<HintBalloon>("HintBalloon");
}

}  // namespace Cobbleton::Ui
