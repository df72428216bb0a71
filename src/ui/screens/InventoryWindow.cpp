/*
 * Shows one slot for each limited resource, takes an amount to throw away from a slot's slider and
 * removes it from the inventory once the confirmation panel agrees. OnOpen fills the list and
 * subscribes to the inventory, and from then on each update runs UpdateSlots, which drops, adjusts
 * or adds slots. A slot's Remove raises an event that leads to OpenConfirmationView, and the
 * panel's answer leads to RemoveItem on the model. Two lists, the slots and their subscriptions,
 * share indices and must be changed together. CloseStackImmediate, not OnClose, gives the slots
 * back and ends the subscriptions.
 */
#include "ui/screens/InventoryWindow.h"

#include <algorithm>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/records/SpendResourceType.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/CommonControls.h"
#include "ui/common/NumberFormatters.h"
#include "ui/screens/ResizableWindowView.h"

namespace Cobbleton::Ui {

using Items::CountedEntityItem;
using Kestrel::Ui::WindowTrigger;

namespace {

// An item without a template gives a null sprite, and callers pass that on to the image.
std::shared_ptr<Kestrel::Engine::Sprite> IconOf(const CountedEntityItem& item) {
    const Items::ItemTemplate* itemTemplate = item.Template();
    return itemTemplate != nullptr ? itemTemplate->icon : nullptr;
}

// An item with no ResourceTemplate is not limited, and neither is one that is hidden on the UI or
// unlimited. UpdateSlots uses this to pick which items of the full map get a slot.
bool IsLimited(const CountedEntityItem& item) {
    Items::ResourceTemplate resource;
    return item.TryGet(resource) && !resource.shouldHideOnUI && !resource.isUnlimited;
}

}  // namespace

// --- InventorySlot ---

void InventorySlot::Pool::Reinitialize(const std::shared_ptr<InventorySlot>& slot, CountedEntityItem entry,
                                       Kestrel::Engine::Transform* parent) {
    slot->OnSpawned(entry, parent);
}

void InventorySlot::Pool::OnDespawned(const std::shared_ptr<InventorySlot>& slot) {
    // The slot unhooks its own listeners before the pool's base handling takes it back.
    slot->OnDespawned();
    ObjectMemoryPool::OnDespawned(slot);
}

void InventorySlot::DeclareFields(Kestrel::Engine::FieldList<InventorySlot>& fields) {
    fields.Add("slider", &InventorySlot::slider)
        .Add("icon", &InventorySlot::icon)
        .Add("counter", &InventorySlot::counter)
        .Add("removeButton", &InventorySlot::removeButton)
        .Method("Remove", &InventorySlot::Remove)
        .Method("SendAnalyticEvent", &InventorySlot::SendAnalyticEvent);
}

void InventorySlot::Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    analyticEventsSender = std::move(sender);
}

// Sets up a pooled slot for its new item, so everything left from the last use has to be
// overwritten here. The optional handles guard the wiring: a handle that is already set means the
// listener is attached, and a second one would run the callback twice for one event.
void InventorySlot::OnSpawned(const CountedEntityItem& entry, Kestrel::Engine::Transform* parent) {
    item = entry;
    if (auto* image = icon.Get()) {
        image->SetSprite(IconOf(item));
    }
    GetTransform().SetParent(parent, false);
    if (auto* control = slider.Get()) {
        if (!valueChanged) {
            valueChanged = control->OnValueChanged().AddListener([this](float value) { UpdateCounter(value); });
        }
        control->SetMax(item.count);
        control->SetValue(static_cast<float>(item.count));
        // Called directly so that the counter is right even if setting the value raises no change,
        // for example when a reused slider already stood at that number.
        UpdateCounter(static_cast<float>(item.count));
        if (!dragFinished) {
            dragFinished = control->OnDragFinished().Add([this] { SendAnalyticEvent(); });
        }
    }
    if (auto* button = removeButton.Get(); button != nullptr && !removeClicked) {
        removeClicked = button->OnClick().AddListener([this] { Remove(); });
    }
}

// Undoes the wiring of OnSpawned. The handles are reset even when a control is gone, because
// OnSpawned attaches listeners only while they are empty; a handle left set would leave the next
// use of the slot without its callbacks.
void InventorySlot::OnDespawned() {
    if (auto* control = slider.Get()) {
        if (valueChanged) {
            control->OnValueChanged().RemoveListener(*valueChanged);
        }
        if (dragFinished) {
            control->OnDragFinished().Remove(*dragFinished);
        }
    }
    if (auto* button = removeButton.Get(); button != nullptr && removeClicked) {
        button->OnClick().RemoveListener(*removeClicked);
    }
    valueChanged.reset();
    dragFinished.reset();
    removeClicked.reset();
}

// Moves only the slider's upper bound. The item copy taken at spawn, with its count, stays as it
// was.
void InventorySlot::UpdateMaxCount(int count) {
    if (auto* control = slider.Get()) {
        control->SetMax(count);
    }
}

void InventorySlot::Remove() {
    // The amount is the slider's current value, or the whole count from spawn time when the slot
    // has no slider. With 12 in stock and the slider at 5, listeners get the item and 5.
    onRemoved.Raise(item, slider ? slider->Value() : item.count);
}

// The argument is ignored: the text comes from the slider's Value(), the same source that Remove
// and the analytics event use, so the number shown is the number thrown away.
void InventorySlot::UpdateCounter(float) {
    if (auto* text = counter.Get()) {
        text->SetText(NumberNotation::ToNotation(slider ? slider->Value() : item.count));
    }
}

void InventorySlot::SendAnalyticEvent() {
    if (analyticEventsSender) {
        analyticEventsSender->SendMenuSliderUse(InventoryWindow::WindowName, item.Id(),
                                                slider ? slider->Value() : item.count);
    }
}

// --- InventoryConfirmationView ---

void InventoryConfirmationView::DeclareFields(Kestrel::Engine::FieldList<InventoryConfirmationView>& fields) {
    fields.Add("icon", &InventoryConfirmationView::icon)
        .Add("counter", &InventoryConfirmationView::counter)
        .Add("canvas", &InventoryConfirmationView::canvas)
        .Method("Confirm", &InventoryConfirmationView::Confirm)
        .Method("CloseOnButtonClick", &InventoryConfirmationView::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &InventoryConfirmationView::CloseOnTapOutside);
}

void InventoryConfirmationView::Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    analyticEventsSender = std::move(sender);
}

// Shows the panel for the given amount and reports the opening. It keeps neither the item nor the
// count, so whoever listens to OnConfirmed has to remember what was asked.
void InventoryConfirmationView::Open(const CountedEntityItem& item, int count) {
    if (auto* panel = canvas.Get()) {
        panel->SetEnabled(true);
    }
    if (auto* image = icon.Get()) {
        image->SetSprite(IconOf(item));
    }
    if (auto* text = counter.Get()) {
        text->SetText(NumberNotation::ToNotation(count));
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
}

// Listeners hear true first and then, through Close, false. A listener that wants one answer has
// to unsubscribe on the first, as InventoryWindow does. The close is reported here with its own
// trigger because Close itself sends no analytics.
void InventoryConfirmationView::Confirm() {
    onConfirmed.Raise(true);
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, WindowTrigger::Auto);
    }
    Close();
}

// Declines by raising false, whichever way the panel is closed. The canvas is disabled after the
// event, so IsActive still returns true while listeners run.
void InventoryConfirmationView::Close() {
    onConfirmed.Raise(false);
    if (auto* panel = canvas.Get()) {
        panel->SetEnabled(false);
    }
}

void InventoryConfirmationView::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, WindowTrigger::CloseButton);
    }
    Close();
}

void InventoryConfirmationView::CloseOnTapOutside() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, WindowTrigger::TapOutOfWindow);
    }
    Close();
}

// A panel without a canvas counts as not shown.
bool InventoryConfirmationView::IsActive() const {
    const auto* panel = canvas.Get();
    return panel != nullptr && panel->Enabled();
}

// --- InventoryWindow ---

void InventoryWindow::FormattedText::SetText(const std::string& first, const std::string& second) const {
    // Fills the placeholders in order: with the format "{0}/{1}", the values "5" and "20" give
    // "5/20". Without a label nothing happens.
    if (auto* label = text.Get()) {
        label->SetText(Kestrel::Engine::FormatLocalized(format, {first, second}));
    }
}

void InventoryWindow::FormattedText::DeclareFields(Kestrel::Engine::FieldList<FormattedText>& fields) {
    fields.Add("text", &FormattedText::text).Add("format", &FormattedText::format);
}

void InventoryWindow::DeclareFields(Kestrel::Engine::FieldList<InventoryWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("slotsRoot", &InventoryWindow::slotsRoot)
        .Add("confirmationView", &InventoryWindow::confirmationView)
        .Add("view", &InventoryWindow::view)
        .Add("capacity", &InventoryWindow::capacity)
        .Method("CloseOnButtonClick", &InventoryWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &InventoryWindow::CloseOnTapOutside);
}

void InventoryWindow::Construct(std::shared_ptr<InventorySlot::Pool> slotPool,
                                std::shared_ptr<Items::InventoryModel> inventory,
                                std::shared_ptr<Items::BackpackModel> backpack, std::shared_ptr<App::ILogger> gameLogger,
                                std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    pool = std::move(slotPool);
    inventoryModel = std::move(inventory);
    backpackModel = std::move(backpack);
    logger = std::move(gameLogger);
    analyticEventsSender = std::move(sender);
}

bool InventoryWindow::IsConfirmationShown() const {
    const auto* panel = confirmationView.Get();
    return panel != nullptr && panel->IsActive();
}

Kestrel::Task<void> InventoryWindow::OnOpen(Kestrel::CancellationToken token) {
    if (auto* frame = view.Get()) {
        // Starts from the empty state. Each SpawnSlot then raises the count, so an inventory with
        // no limited resources, or no model, leaves the empty state showing.
        frame->SetSlotCount(0);
    }
    // No real pair equals -1 and -1, so the label is written on each opening, even when load and
    // capacity are both 0.
    shownLoad = shownCapacity = -1;
    UpdateCapacity();
    if (inventoryModel) {
        for (const CountedEntityItem& item : inventoryModel->LimitedResources()) {
            // SpawnSlot returns null when there is no pool. A null slot must not enter the list,
            // since the other methods dereference its entries.
            if (auto slot = SpawnSlot(item)) {
                slots.push_back(std::move(slot));
            }
        }
        // The guard keeps a second opening without CloseStackImmediate in between from subscribing
        // twice.
        if (!inventorySubscription) {
            inventorySubscription = inventoryModel->OnResourcesUpdate().Add(
                [this](const CountedEntityItem& item) { OnInventoryUpdated(item); });
        }
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
    // The base opening starts only after the slots, the label and the subscription are in place.
    auto open = BaseWindow::OnOpen(token);
    co_await open;
}

void InventoryWindow::UpdateCapacity() {
    // A missing model counts as 0, so the label still gets a value.
    const int load = inventoryModel ? inventoryModel->CurrentResourceCount() : 0;
    const int room = backpackModel ? backpackModel->capacity : 0;
    if (load == shownLoad && room == shownCapacity) {
        return;
    }
    shownLoad = load;
    shownCapacity = room;
    capacity.SetText(NumberNotation::ToNotation(load), NumberNotation::ToNotation(room));
}

// Takes a slot from the pool and wires it, but does not add it to the list: the caller must push
// the result at once. The subscription is already stored here, and the two lists match again only
// after that push.
std::shared_ptr<InventorySlot> InventoryWindow::SpawnSlot(const CountedEntityItem& item) {
    if (!pool) {
        return nullptr;
    }
    std::shared_ptr<InventorySlot> slot = pool->Spawn(item, slotsRoot.Get());
    slotSubscriptions.push_back(slot->OnRemoved().Add(
        [this](const CountedEntityItem& removed, int count) { OpenConfirmationView(removed, count); }));
    if (auto* frame = view.Get()) {
        // The new slot is not in the list yet, hence the added one: with two slots listed, the
        // frame is told 3.
        frame->SetSlotCount(static_cast<int>(slots.size()) + 1);
    }
    // Raised before the caller stores the slot, so a listener that reads Slots() does not find it
    // there yet.
    onSlotChanged.Raise(item.Id(), true);
    return slot;
}

// Unsubscribes the slot and gives it back to the pool, but leaves both lists alone. The caller
// must call this while the slot is still listed, because its index finds the subscription, and
// must then remove the entry from both lists.
void InventoryWindow::DespawnSlot(const std::shared_ptr<InventorySlot>& slot) {
    const auto it = std::find(slots.begin(), slots.end(), slot);
    if (it != slots.end()) {
        const auto index = static_cast<std::size_t>(it - slots.begin());
        if (index < slotSubscriptions.size()) {
            slot->OnRemoved().Remove(slotSubscriptions[index]);
        }
    }
    // The id is copied before the slot goes back to the pool, as the event below still needs it.
    const std::string id = slot->Item().Id();
    pool->Despawn(slot);
    if (auto* frame = view.Get()) {
        // The slot is still listed at this point, so one is subtracted: giving back the last of
        // three tells the frame 2.
        frame->SetSlotCount(static_cast<int>(slots.size()) - 1);
    }
    onSlotChanged.Raise(id, false);
}

void InventoryWindow::DespawnSlots() {
    // From the last, so that the frame counts down with the list.
    while (!slots.empty()) {
        // With three slots the frame is told 2, 1 and then 0, which ends in its empty state.
        DespawnSlot(slots.back());
        slots.pop_back();
        if (slotSubscriptions.size() > slots.size()) {
            slotSubscriptions.resize(slots.size());
        }
    }
    slotSubscriptions.clear();
}

void InventoryWindow::OnInventoryUpdated(const CountedEntityItem&) {
    UpdateSlots();
}

// Brings the list in line with the model in two passes: first existing slots are dropped or given
// a new maximum, then limited items without a slot get one at the end. Slots that stay keep their
// place and their slider.
void InventoryWindow::UpdateSlots() {
    if (!inventoryModel) {
        return;
    }
    for (std::size_t i = 0; i < slots.size();) {
        // A copy of the pointer, not a reference, since the erase below shifts the list.
        const std::shared_ptr<InventorySlot> slot = slots[i];
        const int count = inventoryModel->GetItemCount(slot->Item().Id());
        if (count < 1) {
            DespawnSlot(slot);
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            // Erased at the same index as the slot, and i is not advanced. With slots A, B, C and
            // B used up, C moves to index 1 and is checked next.
            slotSubscriptions.erase(slotSubscriptions.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        slot->UpdateMaxCount(count);
        ++i;
    }
    // LimitedResources' order and choice, without its copy.
    for (const auto& [id, item] : inventoryModel->AvailableItemsMap()) {
        if (!IsLimited(item)) {
            continue;
        }
        const bool shown = std::any_of(slots.begin(), slots.end(),
                                       [&](const std::shared_ptr<InventorySlot>& slot) { return slot->Item().Id() == id; });
        if (!shown) {
            if (auto slot = SpawnSlot(item)) {
                slots.push_back(std::move(slot));
            }
        }
    }
    UpdateCapacity();
}

// Ends the wait for an answer without giving one. With nothing pending it does nothing, so it can
// be called at any time.
void InventoryWindow::DropPendingConfirmation() {
    if (pendingConfirmation && confirmationView) {
        confirmationView->OnConfirmed().Remove(*pendingConfirmation);
    }
    pendingConfirmation.reset();
}

void InventoryWindow::OpenConfirmationView(const CountedEntityItem& item, int count) {
    auto* panel = confirmationView.Get();
    if (panel == nullptr) {
        return;
    }
    // A confirmation still pending counts as declined: one confirmation removes only what it shows.
    DropPendingConfirmation();
    panel->Open(item, count);
    // Id and count are captured by value because the slot that supplied the item may be given
    // back, or its slider moved, before the answer comes.
    const std::string id = item.Id();
    pendingConfirmation = panel->OnConfirmed().Add([this, id, count](bool confirmed) {
        // Unsubscribing on the first answer matters because Confirm raises true and then false.
        // For an amount of 5, true removes 5 and the false that follows no longer concerns this
        // window.
        DropPendingConfirmation();
        if (!confirmed || !inventoryModel) {
            return;
        }
        inventoryModel->RemoveItem(id, count, Items::SpendResourceType::Inventory, std::nullopt, false);
        if (logger) {
            // Logged after the removal, so the free capacity is read from the model as the removal
            // left it.
            logger->LogRemoveResource(id, count, inventoryModel->FreeCapacity(), "Окно инвентаря");
        }
    });
}

void InventoryWindow::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

// The trigger is reported here because Close is the same for both ways out and does not know which
// one was used.
void InventoryWindow::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Close();
}

void InventoryWindow::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Close();
}

// Only logs and runs the base closing. Slots and the inventory subscription stay until
// CloseStackImmediate.
Kestrel::Task<void> InventoryWindow::OnClose(Kestrel::CancellationToken token) {
    if (logger) {
        logger->LogMessage("UI: Инвентарь закрыть");
    }
    auto close = BaseWindow::OnClose(token);
    co_await close;
}

// The full teardown. It drops an unanswered confirmation as well, so a later answer from the panel
// cannot remove anything. Resetting the inventory handle lets the next OnOpen subscribe again.
void InventoryWindow::CloseStackImmediate() {
    DespawnSlots();
    DropPendingConfirmation();
    if (inventorySubscription && inventoryModel) {
        inventoryModel->OnResourcesUpdate().Remove(*inventorySubscription);
    }
    inventorySubscription.reset();
    BaseWindow::CloseStackImmediate();
}

// --- InventoryWindowInstaller ---

void InventoryWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<InventoryWindowInstaller>& fields) {
    fields.Add("inventorySlot", &InventoryWindowInstaller::inventorySlot);
}

void InventoryWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    // Checked before binding, since the template is dereferenced for its game object below.
    if (!inventorySlot) {
        throw Kestrel::InvalidOperationException("InventoryWindowInstaller: no slot template");
    }
    container.BindMemoryPool<InventorySlot::Pool>()
        .WithInitialSize(3)
        .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(inventorySlot->GetGameObject()))
        .UnderTransformGroup("InventorySlotPool")
        .AsTransient();
}

}  // namespace Cobbleton::Ui
