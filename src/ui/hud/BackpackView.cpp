/*
 * Shows the resource count against the capacity. Construct stores the inventory and formats the
 * capacity once; Start and later UpdateData calls compare the current sum with the last one shown
 * and rewrite the label only on a change.
 */
#include "ui/hud/BackpackView.h"

#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {

void BackpackView::DeclareFields(Kestrel::Engine::FieldList<BackpackView>& fields) {
    fields.Add("counter", &BackpackView::counter)
        .Add("onUpdated", &BackpackView::onUpdated)
        .Method("OpenInventory", &BackpackView::OpenInventory);
}

void BackpackView::Construct(std::shared_ptr<Items::BackpackModel> backpackModel,
                             std::shared_ptr<Items::InventoryModel> inventory) {
    inventoryModel = std::move(inventory);
    capacity = NumberNotation::ToNotation(backpackModel ? backpackModel->capacity : 0);
    // No count of zero or more equals -1, so the next update writes a text even for an empty
    // backpack.
    currentCount = -1;
}

void BackpackView::Start() {
    UpdateData();
}

void BackpackView::UpdateData() {
    if (!inventoryModel) {
        return;
    }
    const int n = inventoryModel->CurrentResourceCount();
    if (n == currentCount) {
        return;
    }
    text = NumberNotation::ToNotation(n) + " / " + capacity;
    if (Kestrel::Engine::Text* label = counter.Get()) {
        label->SetText(text);
    }
    // Stored before the events, so a handler that calls UpdateData again returns early.
    currentCount = n;
    onUpdated.Invoke();
    OnTextChanged.Raise(text);
}

}  // namespace Cobbleton::Ui
