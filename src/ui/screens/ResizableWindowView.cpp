/*
 * Sizes a list's content to its number of entries and switches between the list and an empty-state
 * object. SetSlotCount is the entry point: it toggles the objects, picks the scroll movement and
 * takes the height from CalculateSize. Each scene reference is checked before use, so a frame with
 * some of them unset still does the rest.
 */
#include "ui/screens/ResizableWindowView.h"

#include <algorithm>

#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::MovementType;

void ResizableWindowView::DeclareFields(Kestrel::Engine::FieldList<ResizableWindowView>& fields) {
    fields.Add("mask", &ResizableWindowView::mask)
        .Add("emptySlot", &ResizableWindowView::emptySlot)
        .Add("content", &ResizableWindowView::content)
        .Add("layoutGroup", &ResizableWindowView::layoutGroup)
        .Add("scrollRect", &ResizableWindowView::scrollRect)
        .Add("maxViews", &ResizableWindowView::maxViews)
        .Add("viewSize", &ResizableWindowView::viewSize)
        .Add("topPadding", &ResizableWindowView::topPadding)
        .Add("bottomPadding", &ResizableWindowView::bottomPadding);
}

void ResizableWindowView::SetSlotCount(int count) {
    slotCount = count;
    if (auto* empty = emptySlot.Get()) {
        empty->SetActive(count <= 0);
    }
    auto* rect = content.Get();
    if (rect != nullptr) {
        rect->GetGameObject().SetActive(count > 0);
    }
    auto* scroll = scrollRect.Get();
    if (count <= 0) {
        if (scroll != nullptr) {
            scroll->SetMovementType(MovementType::Clamped);
        }
        // The hidden content keeps its last height; the next positive count sizes it again.
        return;
    }
    if (scroll != nullptr) {
        // Elastic starts at maxViews itself. With maxViews 5, three entries are clamped and sized
        // for three, five are elastic, and eight are elastic but sized for five.
        scroll->SetMovementType(count < maxViews ? MovementType::Clamped : MovementType::Elastic);
    }
    // Without a mask there is nothing to size against: the template's own layout holds.
    if (rect != nullptr && mask.Get() != nullptr) {
        rect->SetSizeWithCurrentAnchors(Kestrel::Engine::RectTransform::Axis::Vertical,
                                        CalculateSize(std::min(count, maxViews)));
    }
}

float ResizableWindowView::CalculateSize(int entries) const {
    float spacing = 0;
    float padding = 0;
    if (const auto* layout = layoutGroup.Get()) {
        spacing = layout->Spacing();
        padding = static_cast<float>(layout->Padding().bottom + layout->Padding().top);
    }
    // Entries have one gap fewer than their number. Three entries of 100 with spacing 10 and
    // layout padding 20 want 20 + 300 + 20 = 340; a mask of 400 with paddings 30 and 50 leaves
    // 320, so the result is 320.
    const float wanted = spacing * static_cast<float>(entries - 1) + viewSize * static_cast<float>(entries) + padding;
    const float maskHeight = mask.Get() != nullptr ? mask->Size().y : 0.0f;
    // Kept at 0 or more because std::clamp requires its upper bound not to be below its lower one.
    const float limit = std::max(0.0f, maskHeight - topPadding - bottomPadding);
    return std::clamp(wanted, 0.0f, limit);
}

}  // namespace Cobbleton::Ui
