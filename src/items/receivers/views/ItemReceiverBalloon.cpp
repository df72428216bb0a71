/*
 * Draws a receiver's price as a balloon with one pooled price view per item id. Spawning parents
 * the balloon and builds the views through SetPrice, UpdatePrice then routes new missing counts to
 * them by id, and despawning hands them back to their own pool. Construct has to supply that pool
 * before the first spawn, since no views are made without it. The map by id records which views
 * the balloon currently holds.
 */
#include "items/receivers/views/ItemReceiverBalloon.h"

#include <fmt/format.h>

#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/CommonControls.h"

namespace Cobbleton::Items {

using Kestrel::Engine::FieldList;
using Kestrel::Engine::Transform;

namespace {

// Passes over an unset reference and an object already in the wanted state, so repeated updates
// cause no needless activation switches.
void SetObjectActive(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool active) {
    if (Kestrel::Engine::GameObject* target = object.Get(); target != nullptr && target->ActiveSelf() != active) {
        target->SetActive(active);
    }
}

}  // namespace

// --- ItemReceiverPriceView

void ItemReceiverPriceView::Pool::Reinitialize(const std::shared_ptr<ItemReceiverPriceView>& item, Transform* parent,
                                               const CountedEntityItem& price) {
    item->OnSpawned(parent, price);
}

void ItemReceiverPriceView::Pool::OnDespawned(const Item& item) {
    // The view cleans up after itself before the base pool takes it back.
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void ItemReceiverPriceView::DeclareFields(FieldList<ItemReceiverPriceView>& fields) {
    fields.Add("itemView", &ItemReceiverPriceView::itemView)
        .Add("blockedBackground", &ItemReceiverPriceView::blockedBackground)
        .Add("checkmark", &ItemReceiverPriceView::checkmark);
}

void ItemReceiverPriceView::OnSpawned(Transform* parent, const CountedEntityItem& price) {
    GetTransform().SetParent(parent, false);
    if (Ui::ItemView* view = itemView.Get()) {
        // An item without a template still shows its count, only with no icon.
        const ItemTemplate* itemTemplate = price.Template();
        view->SetPrice(itemTemplate != nullptr ? itemTemplate->icon : nullptr, price.count);
    }
    // A pooled view may carry the state of its last use, so it starts as not done and not blocked
    // until UpdatePrice brings real figures.
    SetDone(false);
    SetAvailable(true);
}

void ItemReceiverPriceView::UpdatePrice(const ReceivedItemData& data) {
    // The count here is what is still missing, not the full price.
    const int missing = data.item.count;
    if (Ui::ItemView* view = itemView.Get()) {
        view->SetCount(missing);
    }
    SetDone(missing <= 0);
    // With 3 missing and none held by the giver the view is blocked; with 0 missing it is done and
    // stays unblocked whatever the giver holds.
    SetAvailable(missing <= 0 || data.availableToReceive);
}

void ItemReceiverPriceView::SetDone(bool value) {
    done = value;
    SetObjectActive(checkmark, value);
    if (Ui::ItemView* view = itemView.Get(); view != nullptr && view->count && value) {
        view->count->GetGameObject().SetActive(false);
    }
}

void ItemReceiverPriceView::SetAvailable(bool value) {
    available = value;
    SetObjectActive(blockedBackground, !value);
}

void ItemReceiverPriceView::OnDespawned() {
    SetDone(false);
}

// --- ItemReceiverBalloon

void ItemReceiverBalloon::Pool::Reinitialize(const std::shared_ptr<ItemReceiverBalloon>& item, Transform* target,
                                             const std::vector<CountedEntityItem>& price) {
    item->OnSpawned(target, price);
}

void ItemReceiverBalloon::Pool::OnDespawned(const Item& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void ItemReceiverBalloon::DeclareFields(FieldList<ItemReceiverBalloon>& fields) {
    fields.Add("containerRoot", &ItemReceiverBalloon::containerRoot).Add("billboard", &ItemReceiverBalloon::billboard);
}

void ItemReceiverBalloon::Construct(std::shared_ptr<ItemReceiverPriceView::Pool> viewPool) {
    pool = std::move(viewPool);
    // A billboard set through the declared fields wins; the one on the balloon's own object is
    // looked up only when none was set.
    if (!billboard) {
        billboard = GetGameObject().GetComponent<Ui::Billboard>();
    }
}

void ItemReceiverBalloon::OnSpawned(Transform* target, const std::vector<CountedEntityItem>& price) {
    GetTransform().SetParent(target, false);
    SetPrice(price);
}

// Adds to the views already in the map, so a new price needs ReleaseViews first, as ResetPrice
// does. Otherwise the old items would stay and any repeated id would be taken for a duplicate.
void ItemReceiverBalloon::SetPrice(const std::vector<CountedEntityItem>& price) {
    if (Ui::Billboard* turn = billboard.Get()) {
        // OnDespawned turns the billboard off, so each spawn has to turn it on again.
        turn->SetEnabled(true);
    }
    Kestrel::Engine::RectTransform* root = containerRoot.Get();
    for (const CountedEntityItem& item : price) {
        const std::string& id = item.Id();
        // Tested before spawning, because emplace would not replace the entry and the extra view
        // would never reach ReleaseViews. A price of 5 and then 3 of the same id shows 5.
        if (priceViewsById.contains(id)) {
            // The warning names the object the balloon hangs under, or the balloon itself when it
            // has no parent.
            const Transform* parent = GetTransform().Parent();
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("Item receiver balloon {}: the item {} is priced twice, its first entry is shown",
                            parent != nullptr ? parent->GetGameObject().Name() : GetGameObject().Name(), id));
            continue;
        }
        if (!pool) {
            continue;
        }
        // Without a container the views hang directly under the balloon.
        priceViewsById.emplace(id, pool->Spawn(root != nullptr ? &root->GetTransform() : &GetTransform(), item));
    }
    if (root != nullptr) {
        // Done once after the loop, when all the views are in place.
        Kestrel::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    }
}

void ItemReceiverBalloon::UpdatePrice(const std::vector<ReceivedItemData>& remain) {
    for (const ReceivedItemData& data : remain) {
        // A view whose item is absent from the list keeps its last state.
        if (auto found = priceViewsById.find(data.item.Id()); found != priceViewsById.end()) {
            found->second->UpdatePrice(data);
        }
    }
}

void ItemReceiverBalloon::ResetPrice(const std::vector<CountedEntityItem>& price) {
    SetActive(true);
    // The old views go back before the new price is built, which empties the map for SetPrice.
    ReleaseViews();
    SetPrice(price);
}

void ItemReceiverBalloon::SetActive(bool value) {
    if (GetGameObject().ActiveSelf() != value) {
        GetGameObject().SetActive(value);
    }
}

void ItemReceiverBalloon::OnDespawned() {
    if (Ui::Billboard* turn = billboard.Get()) {
        turn->SetEnabled(false);
    }
    SetActive(false);
    ReleaseViews();
}

// Returns each view to the pool and then drops the balloon's pointers to them. A second call finds
// the map empty and does nothing.
void ItemReceiverBalloon::ReleaseViews() {
    if (pool) {
        for (auto& [id, view] : priceViewsById) {
            pool->Despawn(view);
        }
    }
    priceViewsById.clear();
}

void RegisterItemReceiverViewComponents() {
    Kestrel::Engine::RegisterComponent<ItemReceiverPriceView>("ItemReceiverPriceView");
    Kestrel::Engine::RegisterComponent<ItemReceiverBalloon>("ItemReceiverBalloon");
}

}  // namespace Cobbleton::Items
