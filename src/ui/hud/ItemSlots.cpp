/*
 * Shows inventory counts as a row of slots and eases the row's scroll content. ResourcesView asks
 * the factory for a slot per item; the slot's Construct calls Bind, which writes the current count
 * and then follows the inventory's update event. From there counts reach the slot directly from
 * the inventory, while the panel only creates, orders and destroys slots. A slot holds its
 * subscription until it is unbound, which happens on rebinding and on destruction.
 */
#include "ui/hud/ItemSlots.h"

#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {

void DualCountText::DeclareFields(Kestrel::Engine::FieldList<DualCountText>& fields) {
    fields.Add("text", &DualCountText::text).Add("color1", &DualCountText::color1).Add("color2", &DualCountText::color2);
}

void DualCountText::Write(const std::string& value, bool special) const {
    if (Kestrel::Engine::Text* label = text.Get()) {
        label->SetText(value);
        label->SetColor(special ? color2 : color1);
    }
}

// --- item slot

void ItemSlot::DeclareFields(Kestrel::Engine::FieldList<ItemSlot>& fields) {
    fields.Add("icon", &ItemSlot::icon)
        .Add("specialBackground", &ItemSlot::specialBackground)
        .Add("count", &ItemSlot::count)
        .Add("onUpdated", &ItemSlot::onUpdated)
        .Add("isShownWhenEmpty", &ItemSlot::isShownWhenEmpty);
}

void ItemSlot::Bind(std::shared_ptr<Items::InventoryModel> model, Items::CountedEntityItem slotItem, bool special) {
    // Drops the old subscription while `inventory` still points at the model it was made on; after
    // the assignment below it could no longer be removed from there.
    Unbind();
    inventory = std::move(model);
    item = std::move(slotItem);
    isSpecial = special;
    if (!inventory) {
        // Without an inventory the slot counts as empty: hidden, or showing the notation of 0 when
        // isShownWhenEmpty is set.
        UpdateData(0);
        return;
    }
    UpdateData(inventory->GetItemCount(item.Id()));
    // The handler captures `this`, so the slot must unbind before it goes away; both OnDestroy and
    // the destructor see to that.
    subscription = inventory->OnResourcesUpdate().Add(
        [this](const Items::CountedEntityItem& changed) { OnResourcesUpdate(changed); });
}

// Resetting `inventory` marks the slot as unbound, so a second call, such as the destructor's
// after OnDestroy, does nothing.
void ItemSlot::Unbind() {
    if (inventory) {
        inventory->OnResourcesUpdate().Remove(subscription);
        inventory.reset();
    }
}

// The event carries the new total in `changed.count`, so the inventory isn't asked again. A slot
// hidden at 0 is still subscribed and reappears when, say, a count of 3 arrives. onUpdated fires
// for these changes only, not for the first count written by Bind.
void ItemSlot::OnResourcesUpdate(const Items::CountedEntityItem& changed) {
    if (!changed.Equals(item)) {
        return;
    }
    UpdateData(changed.count);
    onUpdated.Invoke();
}

void ItemSlot::UpdateData(int newCount) {
    const bool shown = newCount != 0 || isShownWhenEmpty;
    GetGameObject().SetActive(shown);
    // A hidden slot keeps its last icon and text, so CountText() can still return the count from
    // before it dropped to 0.
    if (!shown) {
        return;
    }
    if (Kestrel::Engine::Image* image = icon.Get()) {
        const Items::ItemTemplate* itemTemplate = item.Template();
        image->SetSprite(itemTemplate != nullptr ? itemTemplate->icon : nullptr);
    }
    countText = NumberNotation::ToNotation(newCount);
    count.Write(countText, isSpecial);
    if (Kestrel::Engine::Image* background = specialBackground.Get()) {
        background->GetGameObject().SetActive(isSpecial);
    }
}

// --- scroll area

void ResourceScrollRect::DeclareFields(Kestrel::Engine::FieldList<ResourceScrollRect>& fields) {
    fields.Add("content", &ResourceScrollRect::content)
        .Add("moveDuration", &ResourceScrollRect::moveDuration)
        .Add("moveCurve", &ResourceScrollRect::moveCurve);
}

void ResourceScrollRect::MoveTo(Kestrel::Engine::Vector2 targetPosition) {
    // Stops the move in progress, so that two tweens never write the position at once; the new one
    // starts from wherever the content is now.
    moveTween.Kill();
    Kestrel::Engine::RectTransform* moved = content.Get();
    if (moved == nullptr) {
        return;
    }
    // The tween may outlive the content, so it holds a Ref and looks the transform up on each step
    // instead of keeping the raw pointer.
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> target = moved;
    moveTween = Kestrel::Tween::Virtual<Kestrel::Engine::Vector2>(
                    moved->AnchoredPosition(), targetPosition, moveDuration,
                    [target](Kestrel::Engine::Vector2 at) {
                        if (Kestrel::Engine::RectTransform* rect = target.Get()) {
                            rect->SetAnchoredPosition(at);
                        }
                    })
                    .SetEase(moveCurve);
}

void ResourceScrollRect::OnDisable() {
    // The tween is killed only while a tween manager exists; without one, OnDisable leaves it
    // alone.
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        moveTween.Kill();
    }
}

// --- panel

void ResourcesView::DeclareFields(Kestrel::Engine::FieldList<ResourcesView>& fields) {
    fields.Add("slotRoot", &ResourcesView::slotRoot)
        .Add("scrollRect", &ResourcesView::scrollRect)
        .Add("slotTemplate", &ResourcesView::slotTemplate)
        .Add("layoutGroup", &ResourcesView::layoutGroup);
}

// Adds a slot per entry without looking for an existing one, so a second call needs ClearSlots
// first, or the kinds appear twice.
void ResourcesView::SetupView(const std::vector<Items::CountedEntityItem>& sortedItems) {
    for (const Items::CountedEntityItem& item : sortedItems) {
        CreateSlot(item);
    }
}

void ResourcesView::CreateSlot(const Items::CountedEntityItem& item) {
    if (!slotFactory) {
        return;
    }
    std::shared_ptr<DynamicItemSlot> slot = slotFactory->Create(slotTemplate, item, item.IsSpecial());
    if (!slot) {
        return;
    }
    if (Kestrel::Engine::Transform* root = slotRoot.Get()) {
        slot->GetTransform().SetParent(root, false);
    }
    slots.emplace_back(slot.get());
}

DynamicItemSlot* ResourcesView::SlotOf(const Items::CountedEntityItem& item) {
    for (const auto& ref : slots) {
        DynamicItemSlot* slot = ref.Get();
        // The same template entity first: cheaper than comparing template ids.
        if (slot != nullptr && (slot->Item().item == item.item || slot->Item().Equals(item))) {
            return slot;
        }
    }
    CreateSlot(item);
    // CreateSlot may have added nothing, in which case the last slot belongs to another item. The
    // Equals check turns that case into null instead of returning the wrong slot.
    DynamicItemSlot* created = slots.empty() ? nullptr : slots.back().Get();
    return created != nullptr && created->Item().Equals(item) ? created : nullptr;
}

// Goes from the front, so each placed slot pushes the rest back. With slots A, B, C and the list
// C, A: C moves to 0 giving C, A, B, then A stays at 1 and the unlisted B ends up last.
void ResourcesView::UpdateResourceView(const std::vector<Items::CountedEntityItem>& sortedItems) {
    for (std::size_t i = 0; i < sortedItems.size(); ++i) {
        if (DynamicItemSlot* slot = SlotOf(sortedItems[i])) {
            slot->GetTransform().SetSiblingIndex(static_cast<int>(i));
        }
    }
}

void ResourcesView::ClearSlots() {
    // Slots already destroyed elsewhere read as null here and are skipped; the others lose their
    // whole game object, not just the component.
    for (const auto& ref : slots) {
        if (DynamicItemSlot* slot = ref.Get()) {
            Kestrel::Engine::Object::Destroy(&slot->GetGameObject());
        }
    }
    slots.clear();
}

}  // namespace Cobbleton::Ui
